#pragma once
// RuleTableModel: the Qt table model over one table of one supplier's rule set.
#include "kvx4ruletable_global.h"

#include <climits>
#include "ruletablemanager.h"

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <brimel_units.h>
#include <functional>
#include <memory>

class QUndoCommand;
class QUndoStack;

namespace KVX4DataDef {
class DisplayNamesTranslate;
}

namespace KVX4RuleTable {

class RuleTableEditor;

// The table model through which views, proxies and delegates see one rule table of a supplier: rows and
// cells come from the shared RuleTableManager, edits and row operations go to it, and every edit tells
// the editor (dataChangedRequestEmit with the active supplier) and the views (dataChanged).
// Subclasses create the manager of their rule kind and decide which cells are editable.
//
// Roles: 0 the cell text, 257 the row's Condition as void*, 258 "1"/"0" whether the rule filter shows
// the row. Editing accepts the edit role (2) only. Model rows are always the manager's rows: an enabled
// rule filter marks the rows it does not accept and the proxy leaves them out, so edits, row operations
// and moves through the proxy land on the row the user sees.
class KVX4RULETABLE_EXPORT RuleTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    using OpCode = BrimelGenerics::OpCode;

    static constexpr int ConditionRole = Qt::UserRole + 1;  // 257
    static constexpr int RuleFilterRole = Qt::UserRole + 2; // 258

    explicit RuleTableModel(RuleTableEditor* editor);
    ~RuleTableModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The order of the virtual operations below is part of the exported interface.
    virtual bool createManager(const QString& supplier);
    // Binds the model to a table of the supplier; filterFlag: the rule filter is enabled.
    virtual void setSupplier(const QString& supplier, const QString& tableName, bool reset, bool filterFlag);
    virtual bool setTermData(const QModelIndex& index, const QVariant& value, const OpCode& opCode, int role);
    virtual void resetChangeFlags();
    virtual void setOpCode(const QModelIndex& index, const OpCode& opCode);
    virtual void save(int ruleType, bool resetFlags, const QString& supplier);
    virtual bool setStringData(const QModelIndex& index, const QVariant& value, int role);
    // The row operations take an index of the proxy over this model.
    virtual bool addRow(const QModelIndex& proxyIndex, int role);
    virtual bool copyRow(const QModelIndex& proxyIndex, int role);
    virtual bool deleteRow(const QModelIndex& proxyIndex);
    virtual QString getCellText(const QModelIndex& index);
    virtual bool isRowChanged(const QModelIndex& index);
    virtual void setUnitsProvider(BrimelGenerics::UnitsSensitiveEntity_Interface* provider);
    virtual QString getRowMarker(int row);
    virtual ConditionList getConditions();
    virtual std::shared_ptr<RuleTableManager> getRuleTableManager();
    virtual int getRuleColumnCount();
    virtual int getTermColumnCount();
    // Source rows; moves the row and the bound table's rule-value row, then announces the whole table.
    virtual void moveRow(int from, int to);
    // Moves only the rule-value rows of tableName.
    virtual void moveLeadRuleConditionRow(const QString& tableName, int from, int to);
    virtual const QString& getTableName();
    virtual bool canMoveRow(int from, int to);
    virtual QModelIndex createIndex(int row, int column) const;
    virtual void setModified(bool modified);
    virtual bool isModified();
    virtual bool hasExtraRule(const QModelIndex& index);
    virtual void resetDependentCells(const QModelIndex& index);

    // ---- undo and redo
    // The stack the operations are recorded on (null: none are); not owned, it must not outlive the model.
    // Cell edits (setTermData, setStringData, recordRowEdit), addRow, copyRow, deleteRow, deleteRows,
    // moveRow and moveLeadRuleConditionRow each push one step; run inside a macro of the stack, any
    // sequence of them is one step.
    void setUndoStack(QUndoStack* stack);
    QUndoStack* undoStack() const { return mUndoStack; }
    // Runs `edit` on source row `row` and records the row as it was and as it became, as the step `text`;
    // an edit inside a recorded edit belongs to the outer one. Gives edit's result.
    bool recordRowEdit(int row, const QString& text, const std::function<bool()>& edit);
    // The source row's name, empty when out of range.
    QString rowName(int row) const;
    // "edit <column> of <row name>" for a source cell.
    QString editStepText(const QModelIndex& index) const;
    // Deletes the source rows together (one step, one question of the manager). Refused with nothing
    // deleted, `refusal` saying why, when one of them is locked or no row would stay; false also when
    // the question is answered no.
    bool deleteRows(const QList<int>& rows, QString* refusal);
    // The replay of a recorded step (RowUndoCommand): the rows change and are announced to the views;
    // the rows touched carry the change mark, and the editor hears of the change.
    void replayRestoreRow(int row, const RowState& state);
    void replayInsertRow(int row, const RowState& state);
    void replayRemoveRow(int row);
    // listOnly: only tableName's list moves (moveLeadRuleConditionRow), else the rows and its list.
    void replayMove(const QString& tableName, int from, int to, bool listOnly);

    const QString& getSupplier() const { return mSupplier; }
    RuleTableEditor* getEditor() const { return mEditor; }
    BrimelGenerics::UnitsSensitiveEntity_Interface* getUnitsProvider() const { return mUnitsProvider; }
    // The first row of a table without rows (RuleTableManager::addFirstRow), announced and recorded as
    // addRow's rows are; false when the table has rows.
    bool addFirstRow();
    // Takes back a row that a paste or an import has just inserted (RuleTableManager::withdrawRow), with
    // the removal announced as deleteRow announces it.
    bool withdrawRow(const QModelIndex& index);
    // False for a row that the enabled rule filter did not accept when the table was loaded.
    bool isRowShownByRuleFilter(int row) const;
    // The edit notification: modified flag, the editor's dataChangedRequestEmit with the active supplier,
    // dataChanged for the cell. Fails the internal check without an editor.
    void notifyCellEdited(const QModelIndex& index);

signals:
    // moveRow moved source row `from` to `to` (the rows between shift by one); the whole table's dataChanged
    // follows at once. A listener keeping state per row follows the move instead of reading every row again.
    void rowMoved(int from, int to);

protected:
    // When the service read the supplier's file of that kind and found it broken: reports it once per read,
    // naming the file (`message` with %1 the supplier, %2 the service's error), and gives true; false when
    // the file was not broken (missing, or read fine).
    bool reportLoadError(const QString& supplier, KVX4DataDef::RuleType kind, const QString& message);

    // Keeps the display text of every cell once computed, until the model announces a change of that
    // row (dataChanged), of the rows or columns, a reset or layout change, or the display units change.
    // Only for models whose cell texts change solely through announced edits of their own manager.
    void setCellTextCaching(bool enabled);

    RuleTableEditor* mEditor = nullptr; // not owned; also the Qt parent
    qint32 mColumnCount = 0;
    qint32 mRowCount = 0;
    std::shared_ptr<RuleTableManager> mRuleTableManager;
    QString mSupplier;
    QString mTableName;
    BrimelGenerics::UnitsSensitiveEntity_Interface* mUnitsProvider = nullptr; // not owned
    std::unique_ptr<KVX4DataDef::DisplayNamesTranslate> mNameTranslator;
    bool mModified = false;

private:
    // While a row insertion or removal that the manager has already made is being announced, the model
    // still shows the rows as they were: the new manager row at mPendingRow is left out (insertion), or
    // the removed row stays in place with its condition and no cell texts (removal).
    enum class Pending { None, Inserted, Removed };

    // The edits of setTermData and setStringData, without their recording.
    void applyTermData(const QModelIndex& index, const QString& text, const OpCode& opCode);
    void applyStringData(const QModelIndex& index, QString text);
    QModelIndex managerIndex(const QModelIndex& index) const;
    QString cachedCellText(const QModelIndex& modelIndex, const QModelIndex& source) const;
    // The one way the cell-text cache forgets: the rows from firstRow to lastRow (all by default).
    void invalidateCellTexts(int firstRow = 0, int lastRow = INT_MAX);
    // Moves the cached texts of row `from` to `to`, as the rows move.
    void moveCellTexts(int from, int to);
    // Makes room for `count` rows at `row` in the cached texts, or (count < 0) removes that many there.
    void shiftCellTexts(int row, int count);
    // A rule edit reaches the rules of the last row of the same name ignoring case (or of every such row
    // when the rule is new): the other rows of that name are announced changed too.
    void announceRowsOfSameName(const QModelIndex& topLeft, const QModelIndex& bottomRight);
    bool insertThroughManager(const QModelIndex& proxyIndex, int role, bool copy);
    // Runs the manager's insertion of source row newRow and announces it; stepText takes the row's name.
    bool insertAnnounced(int newRow, const QString& stepText, const std::function<bool()>& insert);
    bool removeThroughManager(const QModelIndex& proxyIndex, bool withdraw);
    int managerRowCount() const;
    // A model reset when the manager's list of the table no longer has mRowCount entries (always: in any case).
    void recountIfChanged(bool always = false);

    // The step for a recorded operation, when recording; takes ownership.
    void pushStep(QUndoCommand* command);
    bool recording() const;
    // Removes a row the checks have allowed, announced to the views.
    void removeAnnounced(int row);
    void afterReplay(const QList<int>& touchedRows);

    QUndoStack* mUndoStack = nullptr;
    int mEditDepth = 0;
    bool mReplaying = false;

    // Per model row: false when the enabled rule filter did not accept the row's condition.
    QVector<bool> mRuleFilterShown;
    Pending mPending = Pending::None;
    int mPendingRow = -1;
    ConditionPtr mPendingCondition;

    bool mCacheCellTexts = false;
    bool mCellTextsConnected = false;
    bool mCellTextsMoved = false; // the dataChanged of a row move: the cached texts moved with the rows
    bool mAnnouncingSameName = false;
    mutable QVector<QString> mCellTexts; // row-major, mCellTextColumns per row
    mutable QVector<bool> mCellTextKnown;
    mutable int mCellTextColumns = 0;
    mutable int mCellTextUnits = -1;
};

} // namespace KVX4RuleTable

/*
 * Presents one table of a RuleTableManager to Qt views, and turns edits, insertions, removals and
 * moves into manager calls followed by model signals and undo steps. The manager holds the rows;
 * the model keeps its own row and column counts, the rule filter's flags and an optional cache of
 * cell texts. The manager changes before the views are told, so a pending state maps model rows to
 * manager rows until the model's count has caught up. A manager must be in place before
 * setSupplier fills the counts.
 */
#include "ruletablemodel.h"
#include "valuetext.h"

#include "error_reports.h"
#include "kvx4_modules.h"
#include "rulefilter.h"
#include "ruletableeditor.h"
#include "rowundocommand.h"

#include <QAbstractProxyModel>
#include <QScopedValueRollback>
#include <QUndoStack>
#include <gen_services.h>
#include <kvx4_datadef.h>

#include <algorithm>

namespace KVX4RuleTable {

namespace {

constexpr const char* kModule = Module::RuleTableWidgets;

KVX4DataDef::SingleToneManager* service()
{
    return KVX4DataDef::SingleToneManager::GetInstance();
}

// The source index of an index of a proxy over the model (or of the model itself).
QModelIndex toSource(const QModelIndex& index)
{
    const QAbstractItemModel* proxyModel = index.model();
    KVX4_CHECK(kModule, proxyModel != NULL);
    return ValueText::sourceIndex(index);
}

} // namespace

// The editor is also the QObject parent, so a model created with one is deleted together with it.
RuleTableModel::RuleTableModel(RuleTableEditor* editor)
    : QAbstractTableModel(editor)
    , mEditor(editor)
    , mNameTranslator(std::make_unique<KVX4DataDef::DisplayNamesTranslate>())
{
}

RuleTableModel::~RuleTableModel() = default;

// Returns true whenever the supplier has a load error, even if the message was already taken and
// nothing is shown. The message text needs two placeholders, for the supplier and the error.
bool RuleTableModel::reportLoadError(const QString& supplier, KVX4DataDef::RuleType kind, const QString& message)
{
    if (!service()->hasLoadError(supplier, kind))
        return false;
    // Handed out once per read: a later model of the same read stays quiet.
    const QString error = service()->takeLoadError(supplier, kind);
    if (!error.isEmpty()) {
        ErrorMessage(message.arg(supplier, error));
        QGuiApplication::restoreOverrideCursor();
    }
    return true;
}

// The signals are connected once and stay connected after caching is switched off; the
// invalidation then finds an empty cache and returns at once.
void RuleTableModel::setCellTextCaching(bool enabled)
{
    if (enabled == mCacheCellTexts)
        return;
    mCacheCellTexts = enabled;
    invalidateCellTexts();
    if (!enabled || mCellTextsConnected)
        return;
    mCellTextsConnected = true;
    connect(this, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                // moveRow sets mCellTextsMoved while it reports the whole table as changed. It has
                // already moved the cached texts with their rows, and without this test they would
                // all be dropped.
                if (topLeft.isValid() && bottomRight.isValid() && !mCellTextsMoved) {
                    invalidateCellTexts(topLeft.row(), bottomRight.row());
                    announceRowsOfSameName(topLeft, bottomRight);
                }
            });
    // Used after changes where a cell's position no longer tells which text belongs to it; the
    // cache is filled again on demand.
    const auto drop = [this] { invalidateCellTexts(); };
    connect(this, &QAbstractItemModel::modelReset, this, drop);
    connect(this, &QAbstractItemModel::layoutChanged, this, drop);
    // Rows coming or going leave the other rows' texts as they were: the cache makes room or closes up.
    connect(this, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first, int last) {
        shiftCellTexts(first, last - first + 1);
    });
    connect(this, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex&, int first, int last) {
        shiftCellTexts(first, -(last - first + 1));
    });
    connect(this, &QAbstractItemModel::rowsMoved, this, drop);
    connect(this, &QAbstractItemModel::columnsInserted, this, drop);
    connect(this, &QAbstractItemModel::columnsRemoved, this, drop);
    connect(this, &QAbstractItemModel::columnsMoved, this, drop);
}

// An edit in a rule column can also affect rows outside the edited range whose rule has the same
// name, ignoring case. Those rows are reported as changed so that their cached texts are dropped
// and the views repaint them. A change that already covers the whole table has no such rows.
void RuleTableModel::announceRowsOfSameName(const QModelIndex& topLeft, const QModelIndex& bottomRight)
{
    if (mAnnouncingSameName || !mRuleTableManager || (topLeft.row() <= 0 && bottomRight.row() >= mRowCount - 1))
        return;
    // Term edits change their own row's condition only.
    bool ruleColumn = false;
    for (int column = topLeft.column(); column <= bottomRight.column() && !ruleColumn; ++column)
        ruleColumn = mRuleTableManager->isRuleColumn(managerIndex(index(topLeft.row(), column)));
    if (!ruleColumn)
        return;
    const LeadRuleConditionList list = mRuleTableManager->getLeadRuleConditions(mTableName);
    QVector<int> others;
    for (int row = topLeft.row(); row <= bottomRight.row() && row < list.size(); ++row) {
        if (!list.at(row))
            continue;
        const QVector<int> named = mRuleTableManager->leadRuleConditionRowsIgnoringCase(mTableName, list.at(row)->getName());
        for (int other : named) {
            // Keeps rows outside the announced range, inside the model, and each one once even if
            // several edited rows share its name.
            if ((other < topLeft.row() || other > bottomRight.row()) && other < mRowCount && !others.contains(other))
                others.append(other);
        }
    }
    // The signals emitted below come back through the slot connected in setCellTextCaching. The
    // flag lets that slot drop the texts of these rows but stops it from searching for namesakes
    // again, which would go back and forth between the rows without end.
    const QScopedValueRollback<bool> announcing(mAnnouncingSameName, true);
    for (int other : qAsConst(others))
        emit dataChanged(index(other, 0), index(other, columnCount() - 1));
}

// A range covering every row empties the arrays and sets the column count to 0, which makes
// cachedCellText allocate them anew. A smaller range is clipped to the cached rows and only marks
// their cells as unknown.
void RuleTableModel::invalidateCellTexts(int firstRow, int lastRow)
{
    if (mCellTextColumns <= 0)
        return;
    const int rows = mCellTextKnown.size() / mCellTextColumns;
    if (firstRow <= 0 && lastRow >= rows - 1) {
        mCellTexts.clear();
        mCellTextKnown.clear();
        mCellTextColumns = 0;
        return;
    }
    const int first = qMax(0, firstRow);
    const int last = qMin(lastRow, rows - 1);
    for (int row = first; row <= last; ++row) {
        for (int column = 0; column < mCellTextColumns; ++column) {
            // Cells are stored row after row: with 5 columns, row 2 and column 3 is cell 13.
            const int cell = row * mCellTextColumns + column;
            mCellTextKnown[cell] = false;
            mCellTexts[cell] = QString();
        }
    }
}

void RuleTableModel::moveCellTexts(int from, int to)
{
    const int columns = mCellTextColumns;
    if (columns <= 0 || from == to)
        return;
    const int rows = mCellTextKnown.size() / columns;
    // A row outside the cache means that cache and table no longer correspond, so all texts are
    // dropped instead of moving some of them.
    if (from < 0 || to < 0 || from >= rows || to >= rows) {
        invalidateCellTexts();
        return;
    }
    // The row's texts go where the row goes; the rows between shift by one, as QList::move does.
    const int first = qMin(from, to) * columns;
    const int end = (qMax(from, to) + 1) * columns;
    // With 4 columns, moving row 1 to 3 rotates cells 4 to 15 around 8, which puts rows 2 and 3
    // before the old row 1. Moving row 3 to 1 rotates the same cells around 12, which brings row 3
    // to the front.
    const int middle = from < to ? first + columns : end - columns;
    std::rotate(mCellTexts.begin() + first, mCellTexts.begin() + middle, mCellTexts.begin() + end);
    std::rotate(mCellTextKnown.begin() + first, mCellTextKnown.begin() + middle, mCellTextKnown.begin() + end);
}

// Makes room for count rows at row, or closes the gap of -count rows when count is negative. It
// runs from rowsInserted and rowsRemoved, when the cache still has the old number of rows and
// mRowCount already the new one.
void RuleTableModel::shiftCellTexts(int row, int count)
{
    const int columns = mCellTextColumns;
    if (columns <= 0)
        return;
    const int rows = mCellTextKnown.size() / columns;
    // Removing the last of 5 rows gives row 4 and count -1: 4 + 1 does not exceed 5, and 5 - 1
    // must equal mRowCount. A cache that was out of step before the change fails this test and is
    // dropped.
    if (row < 0 || row > rows || (count < 0 && row - count > rows) || rows + count != mRowCount) {
        invalidateCellTexts();
        return;
    }
    if (count > 0) {
        mCellTexts.insert(row * columns, count * columns, QString());
        mCellTextKnown.insert(row * columns, count * columns, false);
    } else if (count < 0) {
        mCellTexts.remove(row * columns, -count * columns);
        mCellTextKnown.remove(row * columns, -count * columns);
    }
}

// Returns the text of a cell, asking the manager only the first time. modelIndex gives the place
// in the cache and source the manager's cell; with no change pending both name the same row.
QString RuleTableModel::cachedCellText(const QModelIndex& modelIndex, const QModelIndex& source) const
{
    auto* self = const_cast<RuleTableModel*>(this);
    // While an insertion or removal is being announced the model rows do not match the manager rows.
    if (!mCacheCellTexts || mPending != Pending::None)
        return self->getCellText(source);
    const int units = mUnitsProvider ? int(mUnitsProvider->getUnits()) : -1;
    // Lengths are shown in the display unit, so a change of unit makes every text stale; -1 stands
    // for no provider. The size tests also catch a cache emptied by invalidateCellTexts.
    if (units != mCellTextUnits || mCellTextColumns != mColumnCount
        || mCellTextKnown.size() != mRowCount * mColumnCount) {
        mCellTexts = QVector<QString>(mRowCount * mColumnCount);
        mCellTextKnown = QVector<bool>(mRowCount * mColumnCount, false);
        mCellTextColumns = mColumnCount;
        mCellTextUnits = units;
    }
    const int row = modelIndex.row();
    const int column = modelIndex.column();
    if (row < 0 || row >= mRowCount || column < 0 || column >= mColumnCount)
        return self->getCellText(source);
    const int cell = row * mCellTextColumns + column;
    // The separate flag lets an empty text count as known, so empty cells are not computed again
    // on each repaint.
    if (!mCellTextKnown.at(cell)) {
        mCellTexts[cell] = self->getCellText(source);
        mCellTextKnown[cell] = true;
    }
    return mCellTexts.at(cell);
}

// A table: cells have no children.
int RuleTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : mRowCount;
}

int RuleTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : mColumnCount;
}

// Counts the manager's conditions, whereas mRowCount is the length of this table's own list as
// last announced. The two can differ while a change is under way.
int RuleTableModel::managerRowCount() const
{
    return mRuleTableManager ? mRuleTableManager->getConditions().size() : 0;
}

// Translates a row as the views know it into the manager's row. With an insertion pending at row
// 2, model row 1 stays 1 and model row 2 becomes 3. With a removal pending at row 2, model row 3
// becomes 2, and row 2 itself has no counterpart and gives an invalid index.
QModelIndex RuleTableModel::managerIndex(const QModelIndex& index) const
{
    if (!index.isValid())
        return QModelIndex();
    int row = index.row();
    if (mPending == Pending::Inserted && row >= mPendingRow)
        ++row;
    else if (mPending == Pending::Removed) {
        if (row == mPendingRow)
            return QModelIndex();
        if (row > mPendingRow)
            --row;
    }
    return QAbstractTableModel::createIndex(row, index.column());
}

// Rows without a flag count as shown, so a gap in the flags cannot hide a row.
bool RuleTableModel::isRowShownByRuleFilter(int row) const
{
    if (row < 0 || row >= mRuleFilterShown.size())
        return true;
    return mRuleFilterShown.at(row);
}

QVariant RuleTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    // Answered before the row is translated, because the filter flags follow the model's rows and
    // not the manager's.
    if (role == RuleFilterRole)
        return isRowShownByRuleFilter(index.row()) ? QStringLiteral("1") : QStringLiteral("0");
    return runInErrorHandler(
        [&]() -> QVariant {
            if (mPending == Pending::Removed && index.row() == mPendingRow) {
                // The row being removed keeps its condition until the removal is announced.
                if (role == ConditionRole && mPendingCondition)
                    return QVariant::fromValue(static_cast<void*>(mPendingCondition.get()));
                return role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
            }
            const QModelIndex source = managerIndex(index);
            const int row = source.row();
            if (row < 0 || row >= managerRowCount())
                return QVariant();
            if (role == Qt::DisplayRole)
                return cachedCellText(index, source);
            // Hands out a bare pointer to a condition that the manager's shared pointer keeps
            // alive; a caller should not hold on to it beyond the row.
            if (role == ConditionRole) {
                const ConditionPtr condition = mRuleTableManager->getConditions().at(row);
                return QVariant::fromValue(static_cast<void*>(condition.get()));
            }
            return QVariant();
        },
        QVariant());
}

QVariant RuleTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical) {
        // Text roles only: the header reads size, font, colour and alignment roles as such.
        if (section < 0 || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
            return QVariant();
        // Row numbers start at 1 and are padded on the left to three characters: section 4 gives "
        // 5" and section 11 gives " 12".
        return QStringLiteral("%1").arg(section + 1, 3, 10, QLatin1Char(' '));
    }
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return QVariant();
    if (section < 0 || !mRuleTableManager)
        return QVariant();
    return runInErrorHandler(
        [&]() -> QVariant {
            const QStringList headerList = mRuleTableManager->getColumnNames();
            KVX4_CHECK(kModule, section < headerList.size());
            return mNameTranslator->translateName(headerList.at(section));
        },
        QVariant());
}

// Disables a cell whose term is restricted to a set of options when that set is empty. An empty
// list without a restriction leaves the cell enabled, and so does an error while asking for the
// options.
Qt::ItemFlags RuleTableModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags result = QAbstractTableModel::flags(index);
    if (!index.isValid() || !mRuleTableManager || !mRuleTableManager->hasPermittedOptions())
        return result;
    const QModelIndex source = managerIndex(index);
    if (!source.isValid() || source.row() >= managerRowCount())
        return result;
    return runInErrorHandler(
        [&]() -> Qt::ItemFlags {
            bool restricted = false;
            const QStringList options = mRuleTableManager->getTermOptions(source, restricted);
            if (options.isEmpty() && restricted)
                return result & ~Qt::ItemFlags(Qt::ItemIsEnabled);
            return result;
        },
        result);
}

// Creates nothing at this level and reports that; mRuleTableManager stays as it was.
bool RuleTableModel::createManager(const QString&)
{
    return false;
}

// Switches the model to another table, inside one reset that replaces the names, filter flags,
// pending state and counts together. Without a manager it returns before anything is changed.
void RuleTableModel::setSupplier(const QString& supplier, const QString& tableName, bool, bool filterFlag)
{
    const bool hasManager = runInErrorHandler([&] { KVX4_CHECK(kModule, mRuleTableManager != NULL); });
    if (!hasManager)
        return;
    if (mEditor) {
        // The outcome is not used: with an unknown supplier the table is still set up from the
        // manager's rows.
        runInErrorHandler([&] {
            const KVX4DataDef::SupplierDefinition* supplierDef = service()->getSupplierDefinition(supplier);
            KVX4_CHECK(kModule, supplierDef != NULL);
        });
    }

    // Always announced as a reset, also for a model without editor: its views must not keep the old rows.
    beginResetModel();
    mSupplier = supplier;
    mTableName = tableName;
    // A copy of the table's list; the manager's lists stay as they are.
    const LeadRuleConditionList list = mRuleTableManager->getLeadRuleConditions(tableName);
    // Every row starts as shown; the filter is asked only if filterFlag is set and the editor has
    // one.
    mRuleFilterShown = QVector<bool>(list.size(), true);
    if (filterFlag) {
        RuleFilter* filter = mEditor ? mEditor->getFilter() : nullptr;
        if (filter) {
            for (int row = 0; row < list.size(); ++row) {
                // An empty list entry is offered to the filter under an empty name, so the flags
                // keep one entry per row.
                const QString name = list.at(row) ? list.at(row)->getName() : QString();
                mRuleFilterShown[row] = filter->accepts(QStringList{name});
            }
        }
    }
    mPending = Pending::None;
    mPendingRow = -1;
    mPendingCondition.reset();
    mRowCount = list.size();
    mColumnCount = mRuleTableManager->getTermColumnCount() + mRuleTableManager->getRuleColumnNameCount();
    endResetModel();
}

// Refuses any role but EditRole before recordRowEdit is entered. The change itself is made by
// applyTermData, within the row edit being recorded.
bool RuleTableModel::setTermData(const QModelIndex& index, const QVariant& value, const OpCode& opCode, int role)
{
    if (role != Qt::EditRole)
        return false;
    KVX4_CHECK(kModule, mRuleTableManager != NULL);
    return recordRowEdit(index.row(), editStepText(index), [&] {
        applyTermData(index, value.toString(), opCode);
        return true;
    });
}

// Writes to the term for a term column and otherwise to the rule found through the row's condition
// name. Both ways mark the condition as changed and end in notifyCellEdited.
void RuleTableModel::applyTermData(const QModelIndex& index, const QString& text, const OpCode& opCode)
{
    const TermDataPtr termData = mRuleTableManager->getTermData(index);
    KVX4_CHECK(kModule, termData != NULL);
    if (termData->kind == TermData::TermColumn) {
        mRuleTableManager->setTermValue(mTableName, index, text, opCode);
        if (const ConditionPtr condition = mRuleTableManager->getConditionAt(index, mRuleTableManager->getConditions()))
            condition->dataChanged(true);
        // An empty text leaves the separate operator call out.
        if (!text.isEmpty())
            setOpCode(index, opCode);
    } else {
        const ConditionPtr condition = mRuleTableManager->getConditionAt(index, mRuleTableManager->getConditions());
        KVX4_CHECK(kModule, condition != NULL);
        mRuleTableManager->setRuleValueText(index, mTableName, condition->getName(), text, termData);
        condition->dataChanged(true);
    }
    notifyCellEdited(index);
}

// Clears the change marks of all the manager's conditions, but those of the rules only in this
// model's table, and then the manager's own mark.
void RuleTableModel::resetChangeFlags()
{
    KVX4_CHECK(kModule, mRuleTableManager != NULL);
    for (const ConditionPtr& condition : mRuleTableManager->getConditions()) {
        if (condition)
            condition->dataChanged(false);
    }
    const LeadRuleConditionList list = mRuleTableManager->getLeadRuleConditions(mTableName);
    for (const LeadRuleConditionPtr& lrc : list) {
        if (lrc)
            lrc->dataChanged(false);
    }
    mRuleTableManager->resetChanged();
}

void RuleTableModel::setOpCode(const QModelIndex& index, const OpCode& opCode)
{
    KVX4_CHECK(kModule, mRuleTableManager != NULL);
    mRuleTableManager->setOpCode(index, opCode);
}

// Applies the rules of every table, not just the one shown, before the rule set is written. With
// resetFlags false the marks of the single rows are left alone here, while the manager's own mark
// is still cleared after saving.
void RuleTableModel::save(int ruleType, bool resetFlags, const QString& supplier)
{
    KVX4_CHECK(kModule, mRuleTableManager != NULL);
    if (resetFlags)
        resetChangeFlags();
    // saveRuleSet copies the rows' conditions into the rule set: the rules only need their names there.
    const QStringList tables = mRuleTableManager->leadRuleConditions().keys();
    for (const QString& name : tables)
        mRuleTableManager->applyRules(name);
    mRuleTableManager->saveRuleSet(ruleType, supplier);
    mRuleTableManager->resetChanged();
}

bool RuleTableModel::setStringData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    KVX4_CHECK(kModule, mRuleTableManager != NULL);
    return recordRowEdit(index.row(), editStepText(index), [&] {
        applyStringData(index, value.toString());
        return true;
    });
}

void RuleTableModel::applyStringData(const QModelIndex& index, QString text)
{
    // A list cell stores "|" between its entries, in a rule column as in a term column.
    if (mRuleTableManager->getColumnTermType(index) == BrimelGenerics::TermList)
        text = ValueText::listStoredText(text);
    // Rule columns come first: with 2 of them, columns 0 and 1 go to setRuleValue and column 2
    // onwards to setTermStringValue.
    if (index.column() >= mRuleTableManager->getRuleColumnCount()) {
        mRuleTableManager->setTermStringValue(index, text);
    } else {
        mRuleTableManager->setRuleValue(index, text, mTableName);
    }
    notifyCellEdited(index);
}

// Common end of every cell edit. The modified flag is set first, so whoever reacts to the editor's
// request or to dataChanged already finds the model modified. With caching on, dataChanged also
// drops the old text of the row.
void RuleTableModel::notifyCellEdited(const QModelIndex& index)
{
    RuleTableEditor* editor = mEditor;
    KVX4_CHECK(kModule, editor != NULL);
    setModified(true);
    editor->dataChangedRequestEmit(service()->getActiveSupplierName());
    emit dataChanged(index, index);
}

bool RuleTableModel::insertThroughManager(const QModelIndex& proxyIndex, int role, bool copy)
{
    if (!proxyIndex.isValid() || role != Qt::EditRole)
        return false;
    KVX4_CHECK(kModule, mRuleTableManager != NULL);
    // The new row goes directly below the given one. Its number is taken from the source index,
    // since a sorting or filtering proxy may show that row elsewhere.
    return insertAnnounced(toSource(proxyIndex).row() + 1, copy ? tr("copy row %1") : tr("add row %1"), [&] {
        return copy ? mRuleTableManager->copyRow(proxyIndex) : mRuleTableManager->addRow(proxyIndex);
    });
}

// The other insertions start from an existing row's index, which an empty table cannot give. This
// one is refused as soon as the manager has any row.
bool RuleTableModel::addFirstRow()
{
    KVX4_CHECK(kModule, mRuleTableManager != NULL);
    if (managerRowCount() != 0)
        return false;
    return insertAnnounced(0, tr("add row %1"), [&] { return mRuleTableManager->addFirstRow(); });
}

// Runs an insertion in the manager and then announces it to the views. Exactly one new row in this
// table is announced as such; any other outcome leads to a reset or, if nothing changed, to no
// signal at all.
bool RuleTableModel::insertAnnounced(int newRow, const QString& stepText, const std::function<bool()>& insert)
{
    // Two lengths are remembered: this table's list decides how the change is announced, the
    // manager's rows decide whether an undo step can be recorded.
    const int listLength = mRuleTableManager->getLeadRuleConditions(mTableName).size();
    const int rowsBefore = managerRowCount();
    // The new row is at newRow of the manager's rows; recorded once announced.
    const auto record = [&] {
        if (!recording() || managerRowCount() != rowsBefore + 1 || newRow >= managerRowCount())
            return;
        pushStep(RowUndoCommand::insert(this, newRow, mRuleTableManager->rowState(newRow),
                                        stepText.arg(rowName(newRow))));
    };
    // The manager changes its rows at once; the insertion is announced afterwards, with the model
    // showing the old rows until then, so that a refused or failed insertion announces nothing.
    bool inserted = false;
    // An insertion that throws may have changed the rows already, so the views are brought up to
    // date before the error goes on to the caller.
    try {
        inserted = insert();
    } catch (...) {
        recountIfChanged();
        throw;
    }
    if (!inserted) {
        recountIfChanged();
        return false;
    }
    const int newLength = mRuleTableManager->getLeadRuleConditions(mTableName).size();
    const int row = qBound(0, newRow, mRowCount);
    if (newLength != listLength + 1 || mRowCount != listLength) {
        // The manager did not add exactly one row of this table.
        recountIfChanged(true);
        record();
        return true;
    }
    // Slots called by beginInsertRows may read cells while the manager already has the new row and
    // the model does not count it yet. The pending state makes them read the old rows.
    mPending = Pending::Inserted;
    mPendingRow = row;
    beginInsertRows(QModelIndex(), row, row);
    mPending = Pending::None;
    mPendingRow = -1;
    // The count has to be raised before endInsertRows, because shiftCellTexts compares the size of
    // the cache with it.
    ++mRowCount;
    // A row the user creates is always shown.
    mRuleFilterShown.insert(row, true);
    endInsertRows();
    record();
    return true;
}

// Resets the model if the table's length no longer matches, or in any case when always is set. The
// rule filter's flags are not worked out again: every row becomes shown.
void RuleTableModel::recountIfChanged(bool always)
{
    const int length = mRuleTableManager ? mRuleTableManager->getLeadRuleConditions(mTableName).size() : 0;
    if (!always && length == mRowCount)
        return;
    // Rows changed in a way that cannot be announced row by row: every row is shown again.
    beginResetModel();
    mRowCount = length;
    mRuleFilterShown = QVector<bool>(length, true);
    endResetModel();
}

bool RuleTableModel::addRow(const QModelIndex& proxyIndex, int role)
{
    return insertThroughManager(proxyIndex, role, false);
}

bool RuleTableModel::copyRow(const QModelIndex& proxyIndex, int role)
{
    return insertThroughManager(proxyIndex, role, true);
}

bool RuleTableModel::deleteRow(const QModelIndex& proxyIndex)
{
    return removeThroughManager(proxyIndex, false);
}

bool RuleTableModel::withdrawRow(const QModelIndex& index)
{
    return removeThroughManager(index, true);
}

// Shared by deleting and withdrawing a row; they differ only in the manager call. As with
// insertions, the manager acts first and the views are told afterwards.
bool RuleTableModel::removeThroughManager(const QModelIndex& proxyIndex, bool withdraw)
{
    if (!proxyIndex.isValid())
        return false;
    KVX4_CHECK(kModule, mRuleTableManager != NULL);
    const QModelIndex sourceIndex = toSource(proxyIndex);
    const int row = sourceIndex.row();
    // The condition and the row's state are fetched before the removal, as the manager can no
    // longer supply them later. The condition serves the views during the announcement, the state
    // serves the undo step.
    const ConditionPtr condition = mRuleTableManager->getConditionAt(sourceIndex, mRuleTableManager->getConditions());
    const int listLength = mRuleTableManager->getLeadRuleConditions(mTableName).size();
    const bool record = recording() && row >= 0 && row < managerRowCount();
    const RowState before = record ? mRuleTableManager->rowState(row) : RowState();
    const auto pushRemoval = [&] {
        if (record)
            pushStep(RowUndoCommand::remove(this, row, before, tr("delete row %1").arg(before.name())));
    };
    bool deleted = false;
    try {
        if (withdraw)
            mRuleTableManager->withdrawRow(mTableName, sourceIndex);
        // A withdrawal that returns without an error counts as done, and deleteRow is then not
        // called.
        deleted = withdraw || mRuleTableManager->deleteRow(mTableName, sourceIndex);
    } catch (...) {
        recountIfChanged();
        throw;
    }
    if (!deleted) {
        recountIfChanged();
        return false;
    }
    const int newLength = mRuleTableManager->getLeadRuleConditions(mTableName).size();
    // A removal that did not shorten this table by exactly one row, or that hit a row the model
    // does not have, is shown by a reset; the undo step is still recorded.
    if (row < 0 || row >= mRowCount || newLength != listLength - 1 || mRowCount != listLength) {
        recountIfChanged(true);
        pushRemoval();
        return true;
    }
    // Until the count is lowered the views still know a row that the manager has lost. The pending
    // state gives that row an empty text and its kept condition, and maps the rows below it one
    // up.
    mPending = Pending::Removed;
    mPendingRow = row;
    mPendingCondition = condition;
    beginRemoveRows(QModelIndex(), row, row);
    mPending = Pending::None;
    mPendingRow = -1;
    mPendingCondition.reset();
    --mRowCount;
    mRuleFilterShown.removeAt(row);
    endRemoveRows();
    pushRemoval();
    return true;
}

// Expects an index in manager rows, as managerIndex returns it; an index in model rows would be
// off by one while a change is pending.
QString RuleTableModel::getCellText(const QModelIndex& index)
{
    if (!mRuleTableManager)
        return QString();
    return mRuleTableManager->getCellText(index, mTableName, mRuleTableManager->getConditions());
}

bool RuleTableModel::isRowChanged(const QModelIndex& index)
{
    KVX4_CHECK(kModule, mRuleTableManager != NULL);
    return mRuleTableManager->isRowChanged(index);
}

// The provider is not owned and has to outlive its use here. The cache needs no clearing, as
// cachedCellText compares the unit at each reading, but no view is told to repaint.
void RuleTableModel::setUnitsProvider(BrimelGenerics::UnitsSensitiveEntity_Interface* provider)
{
    mUnitsProvider = provider;
}

QString RuleTableModel::getRowMarker(int)
{
    return QString();
}

ConditionList RuleTableModel::getConditions()
{
    KVX4_CHECK(kModule, mRuleTableManager != NULL);
    return mRuleTableManager->getConditions();
}

std::shared_ptr<RuleTableManager> RuleTableModel::getRuleTableManager()
{
    return mRuleTableManager;
}

int RuleTableModel::getRuleColumnCount()
{
    KVX4_CHECK(kModule, mRuleTableManager != NULL);
    return mRuleTableManager->getRuleColumnCount();
}

int RuleTableModel::getTermColumnCount()
{
    KVX4_CHECK(kModule, mRuleTableManager != NULL);
    return mRuleTableManager->getTermColumnCount();
}

// Moves a row in the manager, then takes its filter flag and cached texts along, and only then
// emits signals, so that slots find everything in the new order. The move is reported as changed
// cells, not as moved rows, so selections and persistent indexes stay at their row numbers.
void RuleTableModel::moveRow(int from, int to)
{
    runInErrorHandler([&] {
        KVX4_CHECK(kModule, mRuleTableManager != NULL);
        mRuleTableManager->moveRow(mTableName, from, to);
        if (from >= 0 && to >= 0 && from < mRuleFilterShown.size() && to < mRuleFilterShown.size())
            mRuleFilterShown.move(from, to);
        // A cell's text depends on its row alone: the cached texts move with the rows and stay valid.
        moveCellTexts(from, to);
        if (from >= 0 && to >= 0 && from != to)
            emit rowMoved(from, to);
        if (mRowCount > 0 && mColumnCount > 0) {
            // The texts are already in their new places; the flag keeps the slot for dataChanged
            // from throwing them away.
            mCellTextsMoved = true;
            emit dataChanged(index(0, 0), index(mRowCount - 1, mColumnCount - 1));
            mCellTextsMoved = false;
        }
        // Recorded only for a real move. The name is read at the target, where the row now stands.
        if (from >= 0 && to >= 0 && from != to && recording())
            pushStep(RowUndoCommand::move(this, RowUndoCommand::Kind::Move, mTableName, from, to,
                                          tr("move row %1").arg(rowName(to))));
    });
}

// Moves an entry of one table's rule list. Unlike moveRow it drops the texts of the rows involved,
// so moving 5 to 2 clears rows 2 to 5, and it leaves the filter flags alone and emits no signal of
// its own.
void RuleTableModel::moveLeadRuleConditionRow(const QString& tableName, int from, int to)
{
    runInErrorHandler([&] {
        KVX4_CHECK(kModule, mRuleTableManager != NULL);
        mRuleTableManager->moveLeadRuleConditionRow(tableName, from, to);
        // The texts shown come from this model's table: another table's list moving changes none.
        if (tableName == mTableName)
            invalidateCellTexts(qMin(from, to), qMax(from, to));
        if (from >= 0 && to >= 0 && from != to && recording())
            pushStep(RowUndoCommand::move(this, RowUndoCommand::Kind::MoveList, tableName, from, to,
                                          tr("move row %1").arg(rowName(to))));
    });
}

const QString& RuleTableModel::getTableName()
{
    return mTableName;
}

// Every move is allowed at this level, and moveRow does not ask here, so a caller that wants the
// answer respected must ask first.
bool RuleTableModel::canMoveRow(int, int)
{
    return true;
}

QModelIndex RuleTableModel::createIndex(int row, int column) const
{
    return QAbstractTableModel::createIndex(row, column);
}

void RuleTableModel::setModified(bool modified)
{
    mModified = modified;
    // Applied or saved: undoing back to here clears the change marks.
    if (!modified && mUndoStack)
        mUndoStack->setClean();
}

bool RuleTableModel::isModified()
{
    return mModified;
}

bool RuleTableModel::hasExtraRule(const QModelIndex&)
{
    return false;
}

void RuleTableModel::resetDependentCells(const QModelIndex&)
{
}

} // namespace KVX4RuleTable

#pragma once
#include "kvx4ruletable_global.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QSize>
#include <QStyledItemDelegate>
#include <brimel_units.h>
#include <memory>
#include <vector>

class QComboBox;
class LineEdit;
class RuleTableView;

namespace KVX4RuleTable {
namespace ValueText {
struct TypedValue;
enum class Kind;
}
}

namespace KVX4RuleTable {

class RuleTableEditor;
struct CellEditorEntry;
class CellEditorTable;
struct CellContext;

// The base of the rule tables' item delegates: draws every cell (current row, changed rows in bold
// red, word-wrapped text, grey cells that may not be edited), measures row heights for wrapped text,
// and opens, fills and commits cell editors through its CellEditorTable (celleditortable.h), keyed by the
// column's value type. A commit of a value the editor still shows as it was opened stores nothing; a
// line edit whose text cannot be stored keeps its editor open on Return or Tab and shows why.
//
// A delegate of a rule kind derives from it, sets mCheckModule, changes the table in its constructor
// (cellEditors().registerEditor) and reimplements cellEditorEntry for the columns whose editor is not
// their value type's.
class KVX4RULETABLE_EXPORT RuleTableItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    RuleTableItemDelegate(QObject* parent, RuleTableView* view);
    ~RuleTableItemDelegate() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The height of sizeHint, without measuring the width: a row's height needs no more.
    int heightHint(const QStyleOptionViewItem& option, const QModelIndex& index) const;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

    // Text colour red and bold font for a changed row, else `color` and a normal font.
    virtual void setTextStyle(QStyleOptionViewItem& option, bool changed, const QColor& color) const;
    virtual void setUnitsProvider(BrimelGenerics::UnitsSensitiveEntity_Interface* provider);
    virtual void setEditor(RuleTableEditor* editor);
    virtual QString getInfoText() const;
    virtual void updateInfoText(const QString& text);
    // Whether the source row's condition is marked changed.
    virtual bool isRowChanged(const QModelIndex& sourceIndex) const;
    // Numbers separated by ',' or ':' typed in mils (units 2) or millimetres (units 1), in inches; a unit
    // written after a number is its own. A part that is no number counts as 0.
    virtual QString convertToInches(const QString& values, int units) const;
    // Stores the line edit's value through the view's proxy, read by the value rules of the term type
    // (ValueText::readTypedValue; numbers without a unit in `units`, lengths stored in inches). A text
    // those rules refuse is not stored: it is logged and its problem shown with the hint. Texts of other
    // types are stored without operator words, with the operator the line edit recognised.
    virtual void setLineEditModelData(LineEdit* editor, const QModelIndex& index, int units, int termType) const;
    // setLineEditModelData of a text and the operator its line edit recognised.
    void storeLineEditText(const QString& text, int opCode, const QModelIndex& index, int units, int termType) const;

    // A text typed into a cell without opening its editor (pastes, imports): why it cannot be stored in
    // the cell of `index` (an index of the view's proxy or of its source model), as the cell's editor,
    // its validator and its commit would refuse it; empty when it can or when it is the cell's text
    // (blanks around either do not count).
    QString typedTextProblem(const QModelIndex& index, const QString& text) const;
    // Whether the cell of `index` takes a typed text at all (it has an editor that stores).
    bool takesTypedText(const QModelIndex& index) const;
    // Stores a text typedTextProblem accepts, as the cell's editor commits it; the cell's own text
    // stores nothing.
    void storeTypedText(const QModelIndex& index, const QString& text) const;
    virtual QBrush cellBackground(const QModelIndex& index) const;
    virtual int comboContentWidth(QComboBox* combo, QWidget* fontWidget) const;
    // Word-wrap measure of `text` in the option's rectangle: at most 100 lines.
    virtual void layoutText(const QString& text, const QFont& font, const QStyleOptionViewItem& option, int& lines,
                            int& width) const;
    virtual void setRuleValueModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const;

    // The colour of cells that may not be edited.
    static QColor notEditableColor() { return QColor(200, 200, 200, 80); }
    static constexpr int MaxLayoutLines = 100;

signals:
    void infoTextUpdate(QString text);
    void modelDataChanged(QModelIndex index);

protected slots:
    virtual void runCallback();

protected:
    // The editor of one cell: the table's entry for the column's value type. Reimplemented for the
    // columns that differ: start from this answer and change what differs, or answer an empty entry for
    // no editor.
    virtual CellEditorEntry cellEditorEntry(const CellContext& cell) const;

    // Return or Tab in a line edit whose text cannot be stored: the editor stays open and says why.
    bool eventFilter(QObject* object, QEvent* event) override;

    CellEditorTable& cellEditors();
    // The cell of a view index; fails the internal checks without a model or a manager.
    CellContext cellContext(const QModelIndex& index) const;
    // Units::Mil or Units::Millimetre, as the editor (else the units provider) reports its units.
    int displayUnit() const;

    BrimelGenerics::UnitsSensitiveEntity_Interface* mUnitsProvider = nullptr;
    RuleTableEditor* mEditor = nullptr;
    RuleTableView* mView = nullptr;
    // The module named by the internal checks of the cell editors.
    const char* mCheckModule;

private:
    // The lengths of `value` typed as the cell shows them keep their stored values (ValueText::keepShownNumbers).
    void keepShownLengths(ValueText::TypedValue& value, const QModelIndex& index, ValueText::Kind kind,
                          int units) const;

    // Size hints measured per (text, cell width) under one set of the option's layout settings; the
    // rule table models give no other role a size depends on. Dropped when the settings change.
    struct SizeKey
    {
        QString text;
        int width;
        bool operator==(const SizeKey& other) const { return width == other.width && text == other.text; }
    };
    friend uint qHash(const SizeKey& key, uint seed) noexcept { return qHash(key.text, seed) ^ ::qHash(key.width, seed); }
    struct SizeContext
    {
        QFont font;
        const QStyle* style = nullptr;
        int features = -1;
        int alignment = 0;
        int elideMode = 0;
        QSize decorationSize;
        int displayType = 0;
        bool operator==(const SizeContext& other) const
        {
            return style == other.style && features == other.features && alignment == other.alignment
                && elideMode == other.elideMode && decorationSize == other.decorationSize
                && displayType == other.displayType && font == other.font;
        }
    };
    mutable QHash<SizeKey, QSize> mSizeCache;
    mutable SizeContext mSizeCacheContext;
    // The text a cell paints (its word-wrap measure elided), per (text, cell width), under one font at
    // one resolution; a changed row paints in a font of its own, so a few fonts are held.
    struct PaintedTexts
    {
        QFont font;
        int dpiX = 0;
        int dpiY = 0;
        QHash<SizeKey, QString> texts;
    };
    QString paintedText(QPainter* painter, const QStyleOptionViewItem& option, const QString& text) const;
    mutable std::vector<PaintedTexts> mPaintedTexts;
    std::unique_ptr<CellEditorTable> mCellEditors;
};

} // namespace KVX4RuleTable

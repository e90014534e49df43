#pragma once
#include "kvx4ruletable_global.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QSize>
#include <QStyledItemDelegate>
#include <brimel_units.h>

class QComboBox;
class LineEdit;
class RuleTableView;

namespace KVX4RuleTable {

class RuleTableEditor;

// The base of the rule tables' item delegates: draws every cell (current row, changed rows in bold
// red, word-wrapped text, grey cells that may not be edited), measures row heights for wrapped text,
// and offers the helpers the subclasses' cell editors use (storing a LineEdit value with its operator,
// converting typed lengths to inches, measuring combo boxes, sending hint texts). It creates no
// editors itself.
class KVX4RULETABLE_EXPORT RuleTableItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    RuleTableItemDelegate(QObject* parent, RuleTableView* view);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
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
    // Comma-separated numbers typed in mils (units 2) or millimetres (units 1), in inches.
    virtual QString convertToInches(const QString& values, int units) const;
    // Stores the line edit's cleaned text with its recognised operator through the view's proxy;
    // lengths (term types 3, 4, 7) are converted to inches first.
    virtual void setLineEditModelData(LineEdit* editor, const QModelIndex& index, int units, int termType) const;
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
    BrimelGenerics::UnitsSensitiveEntity_Interface* mUnitsProvider = nullptr;
    RuleTableEditor* mEditor = nullptr;
    RuleTableView* mView = nullptr;

private:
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
};

} // namespace KVX4RuleTable

#include "ruletableitemdelegate.h"

#include "error_reports.h"
#include "kvx4_modules.h"
#include "lineedit.h"
#include "ruletablemanager.h"
#include "ruletablemodel.h"
#include "ruletablesortfilterproxymodel.h"
#include "ruletableview.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QPainter>
#include <QRegExp>
#include <QTextLayout>
#include <cmath>
#include <gen_services.h>

namespace KVX4RuleTable {

namespace {

// Words, operators and brackets around a typed value ("<= 12 mil" -> "12"). A '-' is part of
// them only when no number follows it, so negative values keep their sign.
const char kValueWordsPattern[] = " *([A-Za-z_()\\[\\]<>=;]+) *";
const char kLoneMinusPattern[] = "-(?![0-9.])";
const char kBlanksPattern[] = "( |\n)+";
// Size hints kept at most before the measure starts again.
constexpr int kSizeCacheLimit = 200000;

bool isCurrentRow(const RuleTableView* view, const QModelIndex& index)
{
    return view && index.row() == view->currentIndex().row();
}

RuleTableModel* ruleTableModelOf(const RuleTableView* view)
{
    if (!view || !view->model())
        return nullptr;
    return qobject_cast<RuleTableModel*>(const_cast<RuleTableView*>(view)->getSourceModel());
}

} // namespace

RuleTableItemDelegate::RuleTableItemDelegate(QObject* parent, RuleTableView* view)
    : QStyledItemDelegate(parent)
    , mView(view)
{
}

void RuleTableItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const
{
    const QPalette appPalette = QApplication::palette(mView);
    const QColor highlight = appPalette.color(QPalette::Highlight);
    QBrush brush(appPalette.color(QPalette::Base), Qt::SolidPattern);
    QColor textColor;

    QStyleOptionViewItem copy(option);
    initStyleOption(&copy, index);

    if (isCurrentRow(mView, index)) {
        textColor = Qt::black;
        copy.palette.setColor(QPalette::Window, highlight);
        brush = QBrush(highlight, Qt::SolidPattern);
    } else {
        textColor = appPalette.color(QPalette::Text);
    }

    const QModelIndex sourceIndex = mView ? mView->mapToSource(index) : index;
    const bool changed = isRowChanged(sourceIndex);
    setTextStyle(copy, changed, textColor);

    const QVariant display = index.data(Qt::DisplayRole);
    if (!display.canConvert<QString>()) {
        QStyledItemDelegate::paint(painter, copy, index);
        return;
    }

    painter->save();
    const QString text = display.toString();
    int lines = 0;
    int width = 0;
    layoutText(text, copy.font, copy, lines, width);

    QPalette::ColorGroup group = QPalette::Disabled;
    if (copy.state & QStyle::State_Enabled)
        group = (copy.state & QStyle::State_Active) ? QPalette::Active : QPalette::Inactive;

    if (!changed && (copy.state & QStyle::State_Selected)) {
        painter->setPen(copy.palette.color(group, QPalette::HighlightedText));
    } else {
        painter->setPen(copy.palette.color(group, QPalette::Text));
        brush = cellBackground(index);
    }

    painter->fillRect(option.rect, brush);
    QRect textRect = option.rect;
    textRect.setLeft(textRect.left() + 3);
    textRect.setTop(textRect.top() + 3);
    textRect.setWidth(textRect.width() - 6);
    textRect.setHeight(textRect.height() + 6);

    painter->setFont(copy.font);
    const QString elided = painter->fontMetrics().elidedText(text, Qt::ElideRight, width);
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, elided);
    painter->restore();
}

QSize RuleTableItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QVariant display = index.data(Qt::DisplayRole);
    SizeContext context;
    context.font = option.font;
    context.style = option.widget ? option.widget->style() : nullptr;
    context.features = int(option.features);
    context.alignment = int(option.displayAlignment);
    context.elideMode = int(option.textElideMode);
    context.decorationSize = option.decorationSize;
    context.displayType = int(display.type());
    if (!(context == mSizeCacheContext) || mSizeCache.size() > kSizeCacheLimit) {
        mSizeCache.clear();
        mSizeCacheContext = context;
    }
    const SizeKey key{display.toString(), option.rect.width()};
    const auto it = mSizeCache.constFind(key);
    if (it != mSizeCache.constEnd())
        return it.value();

    QSize size = QStyledItemDelegate::sizeHint(option, index);
    if (display.canConvert<QString>()) {
        int lines = 0;
        int width = 0;
        layoutText(key.text, option.font, option, lines, width);
        size = QSize(size.width() + 6, QFontMetrics(option.font).height() * lines + 6);
    }
    mSizeCache.insert(key, size);
    return size;
}

QWidget* RuleTableItemDelegate::createEditor(QWidget*, const QStyleOptionViewItem&, const QModelIndex&) const
{
    return nullptr;
}

void RuleTableItemDelegate::setEditorData(QWidget*, const QModelIndex&) const
{
}

void RuleTableItemDelegate::setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const
{
}

void RuleTableItemDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                                 const QModelIndex& index) const
{
    QStyledItemDelegate::updateEditorGeometry(editor, option, index);
}

void RuleTableItemDelegate::setTextStyle(QStyleOptionViewItem& option, bool changed, const QColor& color) const
{
    runInErrorHandler([&] {
        option.palette.setColor(QPalette::Text, changed ? QColor(Qt::red) : color);
        option.font.setBold(changed);
    });
}

void RuleTableItemDelegate::setUnitsProvider(BrimelGenerics::UnitsSensitiveEntity_Interface* provider)
{
    mUnitsProvider = provider;
}

void RuleTableItemDelegate::setEditor(RuleTableEditor* editor)
{
    mEditor = editor;
}

QString RuleTableItemDelegate::getInfoText() const
{
    return QString();
}

void RuleTableItemDelegate::updateInfoText(const QString& text)
{
    emit infoTextUpdate(text);
}

bool RuleTableItemDelegate::isRowChanged(const QModelIndex& sourceIndex) const
{
    RuleTableModel* model = ruleTableModelOf(mView);
    return model && model->isRowChanged(sourceIndex);
}

QString RuleTableItemDelegate::convertToInches(const QString& values, int units) const
{
    if (values.isEmpty())
        return values;
    const QRegExp words(QString::fromLatin1(kValueWordsPattern));
    auto convert = [&](QString part) {
        part.remove(words);
        double number = part.toDouble();
        if (units == BrimelGenerics::Units::Mil)
            number /= 1000.0;
        else if (units == BrimelGenerics::Units::Millimetre)
            number /= 25.4;
        return BrimelGenerics::Units::GenBrimelRemoveTrailingZeros(QString::number(number, 'f', 6));
    };
    // Numbers are separated by ',' (lists, intervals) or ':' (ranges); the separators stay.
    QString result;
    QString part;
    for (const QChar c : values) {
        if (c == QLatin1Char(',') || c == QLatin1Char(':')) {
            result += convert(part);
            result += c;
            part.clear();
        } else {
            part += c;
        }
    }
    result += convert(part);
    return result;
}

void RuleTableItemDelegate::setLineEditModelData(LineEdit* editor, const QModelIndex& index, int units,
                                                 int termType) const
{
    QAbstractItemModel* model = mView ? mView->model() : nullptr;
    KVX4_CHECK(Module::RuleTableWidgets, model != NULL);
    auto* proxy = qobject_cast<RuleTableSortFilterProxyModel*>(model);
    KVX4_CHECK(Module::RuleTableWidgets, proxy != NULL);
    if (!editor)
        return;

    QString text = editor->text();
    text.remove(QRegExp(QString::fromLatin1(kValueWordsPattern)));
    text.remove(QRegExp(QString::fromLatin1(kLoneMinusPattern)));
    text.remove(QRegExp(QString::fromLatin1(kBlanksPattern)));
    if ((termType == 3 || termType == 4 || termType == 7) && !text.isEmpty())
        text = convertToInches(text, units);
    proxy->setTermDataAt(index, text, editor->mOpCode, Qt::EditRole);
}

QBrush RuleTableItemDelegate::cellBackground(const QModelIndex& index) const
{
    QBrush brush(Qt::white, Qt::SolidPattern);
    if (isCurrentRow(mView, index))
        brush = QBrush(QApplication::palette(mView).color(QPalette::Highlight), Qt::SolidPattern);

    RuleTableModel* model = ruleTableModelOf(mView);
    if (!model)
        return brush;
    std::shared_ptr<RuleTableManager> manager = model->getRuleTableManager();
    if (!manager)
        return brush;

    const QModelIndex sourceIndex = mView->mapToSource(index);
    // Rows beyond the manager's conditions show empty cells and have nothing to ask about.
    if (sourceIndex.row() < 0 || sourceIndex.row() >= manager->getConditions().size())
        return brush;
    const QBrush grey(notEditableColor(), Qt::SolidPattern);
    if (!manager->isRowEditable(sourceIndex))
        return grey;
    if (manager->hasPermittedOptions() && !manager->isPermitted(index))
        brush = grey;
    return brush;
}

int RuleTableItemDelegate::comboContentWidth(QComboBox* combo, QWidget* fontWidget) const
{
    if (!combo || combo->count() == 0)
        return 0;
    const QFontMetrics metrics((fontWidget ? fontWidget : combo)->font());
    int widest = 0;
    for (int i = 0; i < combo->count(); ++i)
        widest = qMax(widest, metrics.horizontalAdvance(combo->itemText(i)));
    return widest;
}

void RuleTableItemDelegate::layoutText(const QString& text, const QFont& font, const QStyleOptionViewItem& option,
                                       int& lines, int& width) const
{
    lines = 0;
    width = 0;
    QTextLayout layout(text, font);
    QTextOption textOption;
    textOption.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(textOption);
    // Paragraph widths in whole pixels, rounded up: a line given a rounded-down width would wrap a
    // paragraph that fits.
    const QFontMetricsF metrics(font);
    auto paragraphWidth = [&](int i) {
        return std::ceil(metrics.horizontalAdvance(text.section(QLatin1Char('\n'), i, i)));
    };

    int paragraph = 0;
    qreal rest = paragraphWidth(0);
    const int cellWidth = option.rect.width();
    layout.beginLayout();
    while (lines < MaxLayoutLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        ++lines;
        if (rest >= cellWidth - 6) {
            line.setLineWidth(cellWidth);
            rest -= line.naturalTextWidth();
        } else {
            line.setLineWidth(qMax<qreal>(0, rest));
            ++paragraph;
            rest = paragraphWidth(paragraph);
        }
        width += static_cast<int>(line.naturalTextWidth());
    }
    layout.endLayout();
    width += cellWidth;
}

void RuleTableItemDelegate::setRuleValueModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const
{
}

void RuleTableItemDelegate::runCallback()
{
    if (mView)
        mView->setFocus();
}

} // namespace KVX4RuleTable

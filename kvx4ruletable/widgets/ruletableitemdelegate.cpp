/*
 * Draws the cells of a rule table, measures them and carries edits back to the model. Painting and
 * size hints share one text layout and keep their results in caches keyed by text and cell width.
 * An edit builds a context for its cell, looks up the entry for the column's term type and lets
 * that entry create, fill and commit the editor; text that arrives without an editor takes the
 * same entries through a check and a store step. The value recorded when an editor is filled
 * decides later whether anything is committed. Hints and refusals go to the rule table editor's
 * info text or out through a signal.
 */
#include "ruletableitemdelegate.h"

#include <algorithm>

#include "celleditortable.h"
#include "error_reports.h"
#include "kvx4_modules.h"
#include "lineedit.h"
#include "ruletableeditor.h"
#include "ruletablemanager.h"
#include "ruletablemodel.h"
#include "ruletablesortfilterproxymodel.h"
#include "ruletableview.h"
#include "valuetext.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QRegExp>
#include <QTextLayout>
#include <cmath>
#include <gen_services.h>

namespace KVX4RuleTable {

namespace {

// Size hints kept at most before the measure starts again.
constexpr int kSizeCacheLimit = 200000;
// Each combination of font and device resolution has its own set of painted texts. Changed rows
// are drawn bold, so one device already needs two sets; a fifth combination empties the list and
// starts over.
constexpr size_t kPaintedFontsHeld = 4;
// Properties of an open cell editor: the value it was opened with, and the hint kind of its cell.
const char kOpenedValue[] = "kvx4OpenedValue";
const char kHintKind[] = "kvx4HintKind";

// Compares row numbers only, so the index has to belong to the model the view shows, not to the
// source model. Without a current cell the view's row is -1, which no valid index matches.
bool isCurrentRow(const RuleTableView* view, const QModelIndex& index)
{
    return view && index.row() == view->currentIndex().row();
}

// Null when there is no view, no model on it, or a source model of another type. Painting relies
// on that: isRowChanged then answers false and cellBackground keeps its plain brush.
RuleTableModel* ruleTableModelOf(const RuleTableView* view)
{
    if (!view || !view->model())
        return nullptr;
    return qobject_cast<RuleTableModel*>(const_cast<RuleTableView*>(view)->getSourceModel());
}

// Why the text cannot be the row's new name (a "Name" cell renames the row); empty when it can.
QString takenNameProblem(const CellContext& cell, const QString& text)
{
    if (!cell.manager->isTakenConditionName(cell.source, text))
        return QString();
    return QStringLiteral("The name \"%1\" is taken by another row.").arg(text);
}

// The gate in front of cellContext: each method that builds a context asks this first, so rows
// without a condition get no editor and store nothing. An invalid index yields invalid data and
// fails here too.
bool hasCondition(const QModelIndex& index)
{
    return index.data(RuleTableModel::ConditionRole).isValid();
}

// Whether the editor still shows the value it was opened with.
bool isUnchanged(const QWidget* editor)
{
    // The values are compared as text. If either is missing, the editor counts as changed, so
    // setModelData goes on to the commit rather than dropping an edit.
    const QVariant opened = editor->property(kOpenedValue);
    const QVariant now = CellEditors::editorValue(editor);
    return opened.isValid() && now.isValid() && opened.toString() == now.toString();
}

// Whether a text typed without an editor is what the cell shows: blanks around either do not count.
bool isCellText(const CellContext& cell, const QString& text)
{
    return text.trimmed() == cell.text.trimmed();
}

} // namespace

RuleTableItemDelegate::RuleTableItemDelegate(QObject* parent, RuleTableView* view)
    : QStyledItemDelegate(parent)
    , mView(view)
    , mCheckModule(Module::RuleTableWidgets)
    , mCellEditors(std::make_unique<CellEditorTable>(CellEditorTable::standard()))
{
}

RuleTableItemDelegate::~RuleTableItemDelegate() = default;

// Settles the colours and font first, then fills the background and draws the wrapped text itself.
// The base class paints only values that cannot become a string, an empty variant for one.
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

    // The model tracks changes by its own rows, so the view's index is mapped to the source before
    // asking.
    const bool changed = isRowChanged(ValueText::sourceIndex(index));
    // Has to run before the pen is chosen and the text is measured: it puts red into the palette's
    // text colour and sets the bold flag, and both are read from the copied option further down.
    setTextStyle(copy, changed, textColor);

    const QVariant display = index.data(Qt::DisplayRole);
    if (!display.canConvert<QString>()) {
        QStyledItemDelegate::paint(painter, copy, index);
        return;
    }

    painter->save();
    const QString text = display.toString();

    QPalette::ColorGroup group = QPalette::Disabled;
    if (copy.state & QStyle::State_Enabled)
        group = (copy.state & QStyle::State_Active) ? QPalette::Active : QPalette::Inactive;

    // A changed row keeps the palette's text colour even while selected; the highlighted-text pen
    // would hide the red that marks the change.
    if (!changed && (copy.state & QStyle::State_Selected)) {
        painter->setPen(copy.palette.color(group, QPalette::HighlightedText));
    } else {
        painter->setPen(copy.palette.color(group, QPalette::Text));
        brush = cellBackground(index);
    }

    painter->fillRect(option.rect, brush);
    // setLeft and setTop move one edge and leave the opposite one in place, so they shrink the
    // rectangle before the width and height are adjusted. A cell of 100 by 20 at the origin gives
    // a text area at 3,3 that is 91 wide (100 - 3 - 6) and 23 high (20 - 3 + 6).
    QRect textRect = option.rect;
    textRect.setLeft(textRect.left() + 3);
    textRect.setTop(textRect.top() + 3);
    textRect.setWidth(textRect.width() - 6);
    textRect.setHeight(textRect.height() + 6);

    // Must come before paintedText, which shortens the text with the painter's current font
    // metrics.
    painter->setFont(copy.font);
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, paintedText(painter, copy, text));
    painter->restore();
}

// Returns the text shortened to the length that fits the laid-out lines. The result is kept per
// font and resolution under the text and cell width, so repainting an unchanged cell skips the
// layout.
QString RuleTableItemDelegate::paintedText(QPainter* painter, const QStyleOptionViewItem& option,
                                           const QString& text) const
{
    const QPaintDevice* device = painter->device();
    const int dpiX = device ? device->logicalDpiX() : 0;
    const int dpiY = device ? device->logicalDpiY() : 0;
    PaintedTexts* held = nullptr;
    for (PaintedTexts& candidate : mPaintedTexts) {
        if (candidate.dpiX == dpiX && candidate.dpiY == dpiY && candidate.font == option.font) {
            held = &candidate;
            break;
        }
    }
    if (!held) {
        if (mPaintedTexts.size() >= kPaintedFontsHeld)
            mPaintedTexts.clear();
        mPaintedTexts.push_back(PaintedTexts{option.font, dpiX, dpiY, {}});
        // The pointer is taken after the insertion, because clearing or growing the container can
        // invalidate pointers to its elements.
        held = &mPaintedTexts.back();
    }
    if (held->texts.size() > kSizeCacheLimit)
        held->texts.clear();
    const SizeKey key{text, option.rect.width()};
    const auto it = held->texts.constFind(key);
    if (it != held->texts.constEnd())
        return it.value();
    int lines = 0;
    int width = 0;
    // Only the width matters here; it is the total length that layoutText allows the text, not the
    // width of one line.
    layoutText(text, option.font, option, lines, width);
    // The painter's font is the option's: its metrics are those of that font on this device.
    const QString elided = painter->fontMetrics().elidedText(text, Qt::ElideRight, width);
    held->texts.insert(key, elided);
    return elided;
}

// Keeps sizes by text and cell width, not by index, so cells with the same text and width share
// one hint. Whatever else can change the result is collected in the context, and a different
// context empties the cache.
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
    // The cache key holds only the text, so the number 5 and the string "5" would look alike; the
    // type in the context keeps their sizes apart.
    context.displayType = int(display.type());
    if (!(context == mSizeCacheContext) || mSizeCache.size() > kSizeCacheLimit) {
        mSizeCache.clear();
        mSizeCacheContext = context;
    }
    const SizeKey key{display.toString(), option.rect.width()};
    const auto it = mSizeCache.constFind(key);
    if (it != mSizeCache.constEnd())
        return it.value();

    // The base class supplies the width, and the size of values that are not text. For text the
    // height is replaced by the number of wrapped lines: three lines in a font 16 pixels high give
    // 3 * 16 + 6 = 54.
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

// The height of sizeHint without the base class's measuring and without the cache. Both formulas
// have to stay the same, or a row's height would depend on which method was asked.
int RuleTableItemDelegate::heightHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QVariant display = index.data(Qt::DisplayRole);
    if (!display.canConvert<QString>())
        return sizeHint(option, index).height();
    int lines = 0;
    int width = 0;
    layoutText(display.toString(), option.font, option, lines, width);
    return QFontMetrics(option.font).height() * lines + 6;
}

// Returns null, which leaves the cell without an editor, when the cell has no condition, its term
// type has no entry, or the entry creates nothing. The old hint is cleared before the new editor
// is made.
QWidget* RuleTableItemDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                             const QModelIndex& index) const
{
    if (!index.isValid() || !hasCondition(index) || !parent)
        return nullptr;
    const CellContext cell = cellContext(index);
    const CellEditorEntry entry = cellEditorEntry(cell);
    if (!entry)
        return nullptr;
    if (mEditor)
        mEditor->infoText(QString());
    QWidget* editor = entry.create(parent, cell);
    if (!editor)
        return nullptr;
    if (auto* lineEdit = qobject_cast<QLineEdit*>(editor)) {
        if (entry.validator) {
            // setValidator does not delete the validator it replaces. The old one is deleted only
            // if the line edit is its parent, and only after the new one is in place, so the line
            // edit does not point to a deleted object.
            const QValidator* own = lineEdit->validator();
            lineEdit->setValidator(entry.validator(lineEdit, cell));
            if (own && own->parent() == lineEdit)
                delete own;
        }
        // Return moves the focus to the view through runCallback; the editor's loss of focus is
        // what makes the base class commit and close it.
        if (entry.returnCommits)
            connect(lineEdit, SIGNAL(returnPressed()), this, SLOT(runCallback()));
    }
    editor->setProperty(kHintKind, entry.hintKind);
    // A first baseline for isUnchanged. setEditorData replaces it once the entry has filled the
    // editor; for an entry without a fill step this one stands.
    editor->setProperty(kOpenedValue, CellEditors::editorValue(editor));
    // A negative hint kind means the entry has no hint to show.
    if (entry.hintKind >= 0 && mEditor)
        mEditor->infoText(LineEdit::buildHintText(entry.hintKind, 0, 0, QString()));
    return editor;
}

// The opened value is recorded again after filling. With the value from before the fill, leaving
// the cell untouched would look like an edit and would be written back.
void RuleTableItemDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (!editor || !hasCondition(index))
        return;
    const CellContext cell = cellContext(index);
    const CellEditorEntry entry = cellEditorEntry(cell);
    if (!entry.fill)
        return;
    entry.fill(editor, cell);
    editor->setProperty(kOpenedValue, CellEditors::editorValue(editor));
}

// Commits only a changed value whose name is not taken. A refused name returns before the hint is
// cleared, so its message stays visible; an unchanged value skips the commit but still clears the
// hint if the entry asks for it.
void RuleTableItemDelegate::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const
{
    runInErrorHandler([&] {
        if (!editor || !index.isValid() || !hasCondition(index))
            return;
        const CellContext cell = cellContext(index);
        const CellEditorEntry entry = cellEditorEntry(cell);
        // Leaving a cell as it was opened stores nothing: display rounding and texts shown for
        // operators without values never flow back.
        if (entry.commit && !isUnchanged(editor)) {
            // Two rows of one name would be one condition: the row keeps its name.
            const QString taken = takenNameProblem(cell, CellEditors::editorValue(editor).toString());
            if (!taken.isEmpty()) {
                const_cast<RuleTableItemDelegate*>(this)->updateInfoText(taken);
                ErrorMessage(taken + QStringLiteral(" Nothing was changed."));
                return;
            }
            entry.commit(editor, cell);
        }
        if (entry.clearsHint)
            const_cast<RuleTableItemDelegate*>(this)->updateInfoText(QString());
    });
}

void RuleTableItemDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                                 const QModelIndex& index) const
{
    QStyledItemDelegate::updateEditorGeometry(editor, option, index);
}

void RuleTableItemDelegate::setTextStyle(QStyleOptionViewItem& option, bool changed, const QColor& color) const
{
    runInErrorHandler([&] {
        // Setting the colour without a group changes the active, inactive and disabled groups
        // together, so the red shows whichever group paint picks.
        option.palette.setColor(QPalette::Text, changed ? QColor(Qt::red) : color);
        option.font.setBold(changed);
    });
}

void RuleTableItemDelegate::setUnitsProvider(BrimelGenerics::UnitsSensitiveEntity_Interface* provider)
{
    mUnitsProvider = provider;
}

// With an editor set, its unit takes precedence over the units provider, and the hints for opening
// a cell and for rejected keys go straight to its info text. Without one, rejected keys are
// reported by the infoTextUpdate signal.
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

// Splits the text at ',' and ':' and converts each number on its own, so "1,2:3" becomes three
// conversions joined by the same two separators. An empty text comes back as it is.
QString RuleTableItemDelegate::convertToInches(const QString& values, int units) const
{
    if (values.isEmpty())
        return values;
    const QRegExp words(ValueText::valueWordsPattern());
    auto convert = [&](QString part) {
        double number = 0;
        int unit = 0;
        // A unit written with the number wins over the passed one; 0 stands for no unit found.
        if (ValueText::readNumber(part, number, unit))
            return ValueText::inchText(number, unit != 0 ? unit : units);
        part.remove(words);
        return ValueText::inchText(part.toDouble(), units);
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
    // The last number has no separator after it, so the loop leaves it for this call.
    result += convert(part);
    return result;
}

void RuleTableItemDelegate::setLineEditModelData(LineEdit* editor, const QModelIndex& index, int units,
                                                 int termType) const
{
    // A null editor is passed on with an invalid index: the checks on the view's model still run,
    // but nothing is stored.
    if (!editor) {
        storeLineEditText(QString(), 0, QModelIndex(), units, termType);
        return;
    }
    storeLineEditText(editor->text(), editor->mOpCode, index, units, termType);
}

// Reads the typed text as a value of the term type's kind and stores it through the proxy, so the
// index is the view's. A text that is not acceptable is logged and explained in the info text, and
// the cell keeps its value.
void RuleTableItemDelegate::storeLineEditText(const QString& text, int opCode, const QModelIndex& index, int units,
                                              int termType) const
{
    QAbstractItemModel* model = mView ? mView->model() : nullptr;
    KVX4_CHECK(Module::RuleTableWidgets, model != NULL);
    auto* proxy = qobject_cast<RuleTableSortFilterProxyModel*>(model);
    KVX4_CHECK(Module::RuleTableWidgets, proxy != NULL);
    if (!index.isValid())
        return;

    ValueText::Kind kind;
    // Term types without a value kind store the stripped text with the caller's operator code. For
    // the others the operator code comes from reading the text, and the passed one is not used.
    if (!ValueText::kindOfTermType(termType, kind)) {
        proxy->setTermDataAt(index, ValueText::strippedValueText(text), opCode, Qt::EditRole);
        return;
    }
    ValueText::TypedValue value = ValueText::readTypedValue(text, kind, units);
    // Has to happen before the value is stored, while the cell still holds the old text to compare
    // with.
    if (kind == ValueText::Kind::Length || kind == ValueText::Kind::LengthOrPercent)
        keepShownLengths(value, index, kind, units);
    if (value.state != ValueText::TypedValue::Acceptable) {
        gen__log_write("INTERNAL", "The value \"%s\" is not stored: %s at %s\n", qPrintable(text),
                       qPrintable(value.problem), mCheckModule);
        const_cast<RuleTableItemDelegate*>(this)->updateInfoText(
            value.problem + QLatin1Char(' ') + LineEdit::buildHintText(1, 0, 0, QString()));
        return;
    }
    proxy->setTermDataAt(index, value.storedText(kind), value.opCode, Qt::EditRole);
}

// Gathers the three forms of a length: what was typed, what the cell shows and what is stored. The
// shown text is read with the same kind and units as the typed one, so the two can be compared.
// Without a manager the typed value stays as it is.
void RuleTableItemDelegate::keepShownLengths(ValueText::TypedValue& value, const QModelIndex& index,
                                             ValueText::Kind kind, int units) const
{
    auto* model = mView ? qobject_cast<RuleTableModel*>(mView->getSourceModel()) : nullptr;
    const std::shared_ptr<RuleTableManager> manager = model ? model->getRuleTableManager() : nullptr;
    if (!manager)
        return;
    const QModelIndex source = ValueText::sourceIndex(index);
    const QString stored = manager->isRuleColumn(source) ? manager->getRuleValueText(model->getTableName(), source)
                                                        : manager->getTermValueText(source);
    const ValueText::TypedValue shown = ValueText::readTypedValue(index.data(Qt::DisplayRole).toString(), kind, units);
    ValueText::keepShownNumbers(value, shown, stored);
}

// Returns the reason the text cannot be stored, or an empty string if it can. The tests run from
// general to specific: the cell, line breaks and control characters, a taken name, the validator
// and last the entry's own check.
QString RuleTableItemDelegate::typedTextProblem(const QModelIndex& index, const QString& text) const
{
    if (!index.isValid() || !hasCondition(index))
        return QStringLiteral("There is no such cell.");
    const CellContext cell = cellContext(index);
    // Comes before the question whether the cell can be edited, so giving a read-only cell the
    // text it already shows is no problem.
    if (isCellText(cell, text))
        return QString();
    const CellEditorEntry entry = cellEditorEntry(cell);
    if (!entry || !entry.commit || !entry.store)
        return QStringLiteral("This cell cannot be edited.");
    // What no cell editor lets anyone type.
    if (text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r')))
        return QStringLiteral("A cell takes no line break.");
    // Line breaks are below 0x20 too, but were answered above with their own message. A tab (0x09)
    // and the delete character (0x7f) end here.
    if (std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; }))
        return QStringLiteral("A cell takes no tab or other control character.");
    const QString taken = takenNameProblem(cell, text);
    if (!taken.isEmpty())
        return taken;
    if (entry.validator) {
        // Created without a parent, so the unique_ptr is its only owner.
        const std::unique_ptr<QValidator> validator(entry.validator(nullptr, cell));
        QString input = text;
        int pos = 0;
        // A CellValidator can name the problem. For other validators only Acceptable passes; an
        // Intermediate text, which a line edit would let the user go on typing, is refused because
        // nothing more will be typed.
        if (const auto* cellValidator = qobject_cast<const CellValidator*>(validator.get())) {
            const QString problem = cellValidator->problem(text);
            if (!problem.isEmpty())
                return problem;
        } else if (validator && validator->validate(input, pos) != QValidator::Acceptable) {
            return QStringLiteral("This cell does not take this text.");
        }
    }
    return entry.check ? entry.check(text, cell) : QString();
}

// Uses the same conditions as typedTextProblem does for an editable cell: an entry that can both
// commit and store. The two have to agree when either changes.
bool RuleTableItemDelegate::takesTypedText(const QModelIndex& index) const
{
    if (!index.isValid() || !hasCondition(index))
        return false;
    const CellEditorEntry entry = cellEditorEntry(cellContext(index));
    return entry && entry.commit && entry.store;
}

// Runs none of the tests of typedTextProblem, so callers should ask that method first. Text equal
// to the shown one apart from outer blanks is skipped, which keeps a rounded display text from
// replacing the stored value.
void RuleTableItemDelegate::storeTypedText(const QModelIndex& index, const QString& text) const
{
    if (!index.isValid() || !hasCondition(index))
        return;
    const CellContext cell = cellContext(index);
    if (isCellText(cell, text))
        return;
    const CellEditorEntry entry = cellEditorEntry(cell);
    if (entry.commit && entry.store)
        entry.store(text, cell);
}

// Later tests override earlier ones: white, then the highlight of the current row, then grey for a
// row that cannot be edited or a cell that is not permitted. A current row that is not editable is
// therefore grey.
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

    const QModelIndex sourceIndex = ValueText::sourceIndex(index);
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

// The width of the longest item text alone, without room for a frame or arrow. The combo's own
// font is used if no other widget is given; a null or empty combo gives 0.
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

// Counts the wrapped lines, which set the row height, and adds up their widths, which limit the
// length of the painted text. With a cell width of 100 and one paragraph of 250 whose first two
// lines each take 95, the rest goes 250, 155, 60; the last line is laid out at 60. That makes 3
// lines and a width of 95 + 95 + 60 + 100 = 350.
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
    // The cap also limits the row height. Text beyond the last counted line adds nothing to the
    // width, so paintedText can cut it off with an ellipsis.
    while (lines < MaxLayoutLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        ++lines;
        if (rest >= cellWidth - 6) {
            line.setLineWidth(cellWidth);
            rest -= line.naturalTextWidth();
        } else {
            // The rest can fall below zero: with a cell width of 100, a rest of 94 still takes a
            // full line, and a line of 100 leaves -6. A line width must not be negative.
            line.setLineWidth(qMax<qreal>(0, rest));
            ++paragraph;
            // Past the last paragraph the section is empty and its width 0; the loop then ends
            // once the layout has no text left.
            rest = paragraphWidth(paragraph);
        }
        width += static_cast<int>(line.naturalTextWidth());
    }
    layout.endLayout();
    // One extra cell width gives the shortening some slack, since wrapped lines rarely fill the
    // cell.
    width += cellWidth;
}

void RuleTableItemDelegate::setRuleValueModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const
{
}

// Moving the focus is all that is needed: the editor's focus-out event reaches the base class's
// event filter, which commits the data and closes the editor.
void RuleTableItemDelegate::runCallback()
{
    if (mView)
        mView->setFocus();
}

CellEditorEntry RuleTableItemDelegate::cellEditorEntry(const CellContext& cell) const
{
    return mCellEditors->entry(cell.termType);
}

// Holds back Return, Enter, Tab and Backtab while a line edit's input is not acceptable. Returning
// true keeps the key from the base class, so the editor stays open with its text in red and the
// reason shown. Other events take the usual path.
bool RuleTableItemDelegate::eventFilter(QObject* object, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        auto* lineEdit = qobject_cast<QLineEdit*>(object);
        const bool commitKey = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab
            || key == Qt::Key_Backtab;
        if (lineEdit && commitKey && !lineEdit->hasAcceptableInput()) {
            QString problem;
            if (const auto* validator = qobject_cast<const CellValidator*>(lineEdit->validator()))
                problem = validator->problem(lineEdit->text());
            // The hint kind is set on the widget that createEditor returns, so a line edit without
            // that property falls back to kind 1.
            const int hintKind = lineEdit->property(kHintKind).isValid() ? lineEdit->property(kHintKind).toInt() : 1;
            const QString hint = LineEdit::buildHintText(hintKind, 0, 0, QString());
            const QString text = problem.isEmpty() ? hint : problem + QLatin1Char(' ') + hint;
            if (mEditor)
                mEditor->infoText(text);
            else
                updateInfoText(text);
            QPalette palette = lineEdit->palette();
            palette.setColor(QPalette::Text, Qt::red);
            lineEdit->setPalette(palette);
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

// Entries are looked up afresh at each step of an edit, so a change to the table also affects an
// editor that is already open.
CellEditorTable& RuleTableItemDelegate::cellEditors()
{
    return *mCellEditors;
}

// Bundles what the entries need to work on one cell. It requires a view that shows the rule table
// proxy over a rule table model with a manager, and checks each link in that order because the
// next one is reached through it.
CellContext RuleTableItemDelegate::cellContext(const QModelIndex& index) const
{
    QAbstractItemModel* shown = mView ? mView->model() : nullptr;
    KVX4_CHECK_TEXT(mCheckModule, shown != nullptr, "model != NULL");
    auto* proxy = qobject_cast<RuleTableSortFilterProxyModel*>(shown);
    KVX4_CHECK_TEXT(mCheckModule, proxy != nullptr, "proxy != NULL");
    auto* model = qobject_cast<RuleTableModel*>(mView->getSourceModel());
    KVX4_CHECK_TEXT(mCheckModule, model != nullptr, "model != NULL");
    const std::shared_ptr<RuleTableManager> manager = model->getRuleTableManager();
    KVX4_CHECK_TEXT(mCheckModule, manager != nullptr, "manager != NULL");

    CellContext cell;
    cell.delegate = const_cast<RuleTableItemDelegate*>(this);
    cell.index = index;
    // Both indexes are kept: the view's index reads the displayed text and goes to the proxy,
    // while the manager is asked by source index, as for the term type that selects the entry.
    cell.source = ValueText::sourceIndex(index);
    cell.proxy = proxy;
    cell.model = model;
    // The model shares the manager and outlives every call the context is made for.
    cell.manager = manager.get();
    cell.termType = manager->getColumnTermType(cell.source);
    cell.displayUnit = displayUnit();
    cell.text = index.data(Qt::DisplayRole).toString();
    cell.module = mCheckModule;
    return cell;
}

int RuleTableItemDelegate::displayUnit() const
{
    if (mEditor)
        return ValueText::displayUnit(mEditor);
    return ValueText::displayUnit(mUnitsProvider);
}

} // namespace KVX4RuleTable

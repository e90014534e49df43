/*
 * Shows a strip of checkable picture buttons that filter one column of a rule table. Loading makes
 * a button for each item that has a picture, and releasing a button turns the checked ones into
 * the column's filter on the view. In return, the view's notifications set the checks, and signals
 * of the proxy and source model on show update the value counts, from which showAvailability()
 * enables a button or unchecks and disables it. followShownModel() moves the model connections
 * over when the view shows another model, so that checks and counts belong to the proxy on show.
 */
#include "listfilterforfilterabletable.h"

#include "columnvaluecounts.h"
#include "ruletablemodel.h"

#include "error_reports.h"
#include "kvx4_modules.h"
#include "ruletableview.h"
#include "ui_ListFilterForFilterableTableWidget.h"

#include <brimel_util_helpers.h>
#include <filterproxymodel.h>
#include <gen_nls.h>

#include <QFileInfo>
#include <QListWidget>
#include <QListWidgetItem>
#include <QRegExp>
#include <QSignalBlocker>
#include <QToolButton>

#include <utility>

namespace KVX4RuleTable {

namespace {

// The icon takes 60 of the 80 pixels, which leaves 20 in height for the label under it and the
// margins.
constexpr int kButtonSize = 80;
constexpr int kIconSize = 60;
constexpr int kToolTipLineLength = 50;

} // namespace

ListFilterForFilterableTable::ListFilterForFilterableTable(QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags)
    , ui(std::make_unique<Ui::ListFilterForFilterableTableWidget>())
    , mValues(std::make_unique<ColumnValueCounts>())
{
    ui->setupUi(this);
    setWindowTitle(gen__nls_message(Module::ListFilter, 80, "Form"));
}

ListFilterForFilterableTable::~ListFilterForFilterableTable() = default;

QListWidget* ListFilterForFilterableTable::listWidget() const
{
    return ui->filterItemsListWidget;
}

QList<QToolButton*> ListFilterForFilterableTable::buttons() const
{
    QList<QToolButton*> result;
    QListWidget* list = ui->filterItemsListWidget;
    for (int row = 0; row < list->count(); ++row) {
        if (auto* button = qobject_cast<QToolButton*>(list->itemWidget(list->item(row))))
            result << button;
    }
    return result;
}

QString ListFilterForFilterableTable::buttonKey(const QString& text)
{
    // The search starts at 1, so a leading dash belongs to the key: "ab-Name" gives "AB",
    // "-5-Name" gives "-5", and a text without such a dash is used whole.
    const int dash = text.indexOf(QLatin1Char('-'), 1);
    return (dash > 0 ? text.left(dash) : text).toUpper();
}

// Keeps the first line as a heading, puts a blank line after it and wraps the rest anew: its own
// line breaks and tabs count as spaces, and a word ending in a full stop ends the line. Without a
// rest, the final trim takes the blank line away again.
QString ListFilterForFilterableTable::toolTipText(const QString& description)
{
    const QString text = description.trimmed();
    const int lineFeed = text.indexOf(QLatin1Char('\n'));
    const QString head = lineFeed < 0 ? text : text.left(lineFeed);
    const QString rest = lineFeed < 0 ? QString() : text.mid(lineFeed + 1);
    const QStringList words = rest.split(QRegExp(QStringLiteral("[\r\n\t ]+")), Qt::SkipEmptyParts);

    QString tip = head + QStringLiteral("\n\n");
    int lineLength = 0;
    for (const QString& word : words) {
        // lineLength includes the space after each word: at 45, a word of 5 letters still fits
        // (50), while one of 6 (51) starts a new line.
        if (word.length() + lineLength > kToolTipLineLength) {
            tip += QLatin1Char('\n');
            lineLength = 0;
        }
        tip += word;
        if (word.endsWith(QLatin1Char('.'))) {
            tip += QLatin1Char('\n');
            lineLength = 0;
        } else {
            tip += QLatin1Char(' ');
            lineLength += 1 + word.length();
        }
    }
    return tip.trimmed();
}

void ListFilterForFilterableTable::loadFilterItems(RuleTableView* view, int column, const QString& namesPrefix,
                                                   const QString& descriptionsPrefix, const QString& picturePrefix,
                                                   const QStringList& items, const QString& pictureSuffixes)
{
    // Set before anything else, as the counting and connectToView() at the end work on these two
    // members.
    mView = view;
    mColumn = column;
    const QStringList suffixes = pictureSuffixes.split(QLatin1Char(';'));
    for (const QString& item : items) {
        // An item reads "code-name". Parts after a second dash are dropped, and without a dash the
        // name is empty.
        const QStringList parts = item.split(QLatin1Char('-'));
        const QString code = parts.value(0);
        const QString name = parts.value(1);
        const QString label = code.toUpper() + QLatin1Char('-') + name;

        QString picture;
        // The suffixes are tried in the given order and the first existing file wins; an item
        // without a picture gets no button.
        for (const QString& suffix : suffixes) {
            const QString path = picturePrefix + code + suffix;
            if (QFileInfo::exists(path)) {
                picture = path;
                break;
            }
        }
        if (picture.isEmpty())
            continue;

        QString keyText = code;
        BrimelGenerics::UtilHelpers::readTextFile(namesPrefix + code + QStringLiteral(".str"), keyText);
        QString description;
        BrimelGenerics::UtilHelpers::readTextFile(descriptionsPrefix + keyText + QStringLiteral(".str"), description);

        QToolButton* button = createButton(label, picture, description);
        auto* listItem = new QListWidgetItem();
        listItem->setSizeHint(button->size());
        ui->filterItemsListWidget->addItem(listItem);
        ui->filterItemsListWidget->setItemWidget(listItem, button);
        // The labels take the strip's small font, whatever font the host gives tool buttons.
        button->setFont(ui->filterItemsListWidget->font());
        connect(button, SIGNAL(released()), this, SLOT(onToolbutton_released()));
    }
    setAllUnchecked();
    enableDisableItems();
    connectToView(mView);
}

QToolButton* ListFilterForFilterableTable::createButton(const QString& label, const QString& picture,
                                                        const QString& description)
{
    auto* button = new QToolButton();
    button->setFixedSize(kButtonSize, kButtonSize);
    button->setIcon(QIcon(picture));
    button->setIconSize(QSize(kIconSize, kIconSize));
    button->setText(label);
    button->setCheckable(true);
    button->setChecked(false);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setToolTip(toolTipText(description));
    return button;
}

void ListFilterForFilterableTable::connectToView(RuleTableView* view)
{
    if (!view)
        return;
    connect(view, SIGNAL(filterChangedNotification(int, QStringList&)), this,
            SLOT(onFilterableEntity_filterChangedNotification(int, QStringList&)), Qt::UniqueConnection);
    connect(view, SIGNAL(filterClearedNotification(int)), this,
            SLOT(onFilterableEntity_filterClearedNotification(int)), Qt::UniqueConnection);
    connect(view, SIGNAL(modelDataChanged(const QModelIndex&)), this, SLOT(onDataChanged(QModelIndex)),
            Qt::UniqueConnection);
    // Only the strip's own view decides which model is followed; another view passed here
    // contributes just its filter and edit notifications.
    if (view == mView) {
        connect(view, &RuleTableView::shownModelChanged, this, &ListFilterForFilterableTable::followShownModel,
                Qt::UniqueConnection);
        followShownModel();
    }
}

void ListFilterForFilterableTable::followShownModel()
{
    // The connections to the model shown before are dropped first. Otherwise its changes would
    // still be counted, and a repeated call would make one row change count twice.
    for (const QMetaObject::Connection& connection : qAsConst(mShownModelConnections))
        disconnect(connection);
    mShownModelConnections.clear();
    auto* proxy = mView ? qobject_cast<FilterProxyModel*>(mView->model()) : nullptr;
    // The buttons show the filter of the proxy now on show, not the one of the supplier left.
    QStringList filtered;
    if (proxy && proxy->hasColumnFilter(mColumn))
        filtered = proxy->columnFilter(mColumn);
    // The checks must match this proxy before the recount at the end: showAvailability() may apply
    // the checked buttons as a filter, and checks left from the model shown before would then be
    // set on this one.
    for (QToolButton* button : buttons()) {
        const QSignalBlocker blocker(button);
        button->setChecked(filtered.contains(buttonKey(button->text()), Qt::CaseInsensitive));
    }
    if (proxy) {
        // A new source under the same proxy comes back here, so that the row signals below are
        // connected to it and its rows are counted.
        mShownModelConnections << connect(proxy, &FilterProxyModel::filtersApplied, this,
                                          &ListFilterForFilterableTable::onShownFiltersApplied)
                               << connect(proxy, &QAbstractProxyModel::sourceModelChanged, this,
                                          &ListFilterForFilterableTable::followShownModel);
        // The proxy hears of its source's changes first: it is connected to it before this strip.
        if (QAbstractItemModel* source = proxy->sourceModel()) {
            mShownModelConnections << connect(source, &QAbstractItemModel::rowsInserted, this,
                                              &ListFilterForFilterableTable::onShownRowsInserted)
                                   << connect(source, &QAbstractItemModel::rowsRemoved, this,
                                              &ListFilterForFilterableTable::onShownRowsRemoved)
                                   << connect(source, &QAbstractItemModel::rowsMoved, this,
                                              &ListFilterForFilterableTable::onShownRowsMoved)
                                   << connect(source, &QAbstractItemModel::modelReset, this,
                                              &ListFilterForFilterableTable::recountValues)
                                   << connect(source, &QAbstractItemModel::layoutChanged, this,
                                              &ListFilterForFilterableTable::recountValues)
                                   << connect(source, &QAbstractItemModel::dataChanged, this,
                                              &ListFilterForFilterableTable::onShownDataChanged);
            if (auto* rules = qobject_cast<RuleTableModel*>(source))
                mShownModelConnections << connect(rules, &RuleTableModel::rowMoved, this,
                                                  &ListFilterForFilterableTable::onShownRowMoved);
        }
    }
    recountValues();
}

void ListFilterForFilterableTable::recountValues()
{
    runInErrorHandler([this] { enableDisableItems(); });
}

void ListFilterForFilterableTable::onShownFiltersApplied(int column)
{
    // The strip's own column does not count: its values are those the other filters leave.
    if (column != mColumn)
        recountValues();
}

void ListFilterForFilterableTable::onShownRowsInserted(const QModelIndex&, int first, int last)
{
    runInErrorHandler([&] {
        mValues->rowsInserted(first, last);
        showAvailability();
    });
}

void ListFilterForFilterableTable::onShownRowsRemoved(const QModelIndex&, int first, int last)
{
    runInErrorHandler([&] {
        mValues->rowsRemoved(first, last);
        showAvailability();
    });
}

void ListFilterForFilterableTable::onShownRowsMoved(const QModelIndex&, int first, int last, const QModelIndex&,
                                                    int row)
{
    // A move leaves the number of rows per value as it was, so the buttons need no refresh.
    runInErrorHandler([&] { mValues->rowsMoved(first, last, row); });
}

void ListFilterForFilterableTable::onShownRowMoved(int from, int to)
{
    // `to` is the row's final place, while rowsMoved() takes the row before which it goes: a move
    // from 2 to 5 is passed as 6, which becomes 5 again once row 2 is taken out; from 5 to 2 stays
    // 2.
    runInErrorHandler([&] { mValues->rowsMoved(from, from, to > from ? to + 1 : to); });
    mRowMoved = true;
}

void ListFilterForFilterableTable::onShownDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight)
{
    const auto* proxy = mView ? qobject_cast<const FilterProxyModel*>(mView->model()) : nullptr;
    // The next dataChanged reads and clears the flag, whatever its range. Only one that spans all
    // rows right after a move is skipped, since the move is already in the counts; a smaller range
    // is read as an edit.
    const bool afterMove = std::exchange(mRowMoved, false);
    if (!proxy || (afterMove && topLeft.row() == 0 && bottomRight.row() == proxy->sourceModel()->rowCount() - 1))
        return;
    // Only the strip's column and the filtered columns decide which values the rows passing the filters hold.
    bool matters = topLeft.column() <= mColumn && mColumn <= bottomRight.column();
    // An edit in a filtered column can let a row in or shut it out, which changes the counts even
    // when the value in the strip's column stays the same.
    for (int column : proxy->filteredColumns())
        matters = matters || (topLeft.column() <= column && column <= bottomRight.column());
    if (!matters)
        return;
    runInErrorHandler([&] {
        mValues->rowsChanged(topLeft.row(), bottomRight.row());
        showAvailability();
    });
}

void ListFilterForFilterableTable::setAllUnchecked()
{
    for (QToolButton* button : buttons()) {
        const QSignalBlocker blocker(button);
        button->setChecked(false);
    }
}

void ListFilterForFilterableTable::applyCheckedButtons()
{
    if (!mView)
        return;
    QStringList keys;
    for (QToolButton* button : buttons()) {
        if (button->isChecked())
            keys << buttonKey(button->text());
    }
    // No checked button means no filter on the column, so it is cleared instead of being set to an
    // empty list of values.
    if (keys.isEmpty()) {
        mView->filterCleared(mColumn);
        mView->updateHeader();
    } else {
        mView->filterChanged(mColumn, keys);
    }
}

// Qt switches a checkable button's state before it emits released(), so the button just clicked is
// read with its new state.
void ListFilterForFilterableTable::onToolbutton_released()
{
    runInErrorHandler([this] { applyCheckedButtons(); });
}

void ListFilterForFilterableTable::onFilterableEntity_filterChangedNotification(int column, QStringList& selectedItems)
{
    // Another column's filter reaches the buttons when the proxy has applied it (filtersApplied).
    if (column != mColumn)
        return;
    runInErrorHandler([&] {
        // Each button is set anew, so one whose key is missing from the list becomes unchecked;
        // letter case does not matter.
        for (QToolButton* button : buttons()) {
            const QSignalBlocker blocker(button);
            button->setChecked(selectedItems.contains(buttonKey(button->text()), Qt::CaseInsensitive));
        }
    });
}

void ListFilterForFilterableTable::onFilterableEntity_filterClearedNotification(int column)
{
    if (column == mColumn)
        runInErrorHandler([this] { setAllUnchecked(); });
}

void ListFilterForFilterableTable::enableDisableItems()
{
    // A view model that is not a FilterProxyModel gives null here: nothing is counted, and
    // showAvailability() then finds no value present.
    mValues->recount(mView ? qobject_cast<const FilterProxyModel*>(mView->model()) : nullptr, mColumn);
    showAvailability();
}

void ListFilterForFilterableTable::showAvailability()
{
    if (!mView)
        return;
    // No table on show: no value to pick, and no filter to change.
    const bool shown = mView->model() != nullptr;
    bool uncheckedAny = false;
    // A button repaints itself when its state changes.
    for (QToolButton* button : buttons()) {
        // The key is compared with the whole cell text, ignoring case: a button "AB-Name" is
        // enabled while some counted row shows "ab" or "AB".
        const bool isPresent = shown && mValues->contains(buttonKey(button->text()));
        if (!isPresent && button->isChecked()) {
            // A value that is gone is taken out of the filter here, since the user cannot release
            // a disabled button to do so.
            const QSignalBlocker blocker(button);
            button->setChecked(false);
            uncheckedAny = true;
        }
        button->setEnabled(isPresent);
    }
    // Once every button shows its state: the new filter brings this strip back here.
    if (uncheckedAny && shown)
        applyCheckedButtons();
}

// An edit in another, filtered column reaches the buttons through onShownDataChanged(), so only
// the strip's own column is handled here.
void ListFilterForFilterableTable::onDataChanged(QModelIndex index)
{
    // The source model's dataChanged has already counted the edit.
    if (index.column() != mColumn)
        return;
    runInErrorHandler([this] { showAvailability(); });
}

} // namespace KVX4RuleTable

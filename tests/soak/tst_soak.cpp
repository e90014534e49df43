// A randomized soak of the classification, soldering and DPRS editors over generated suppliers: random
// user operations with fixed seeds through the real editor, views, delegates, proxies and models (each
// under the model tester). After every step the rows lists of every table agree with the rows, the
// priorities are 1..n and the cells on show are those of a plain copy the test keeps by its own rules.
// At the end a save and a fresh load give the same rule sets.
//
// KVX4_SOAK_STEPS sets the operations per editor (default below); KVX4_SOAK_SEED the first seed.
#include <capture.h>
#include <testfiles.h>
#include <testhost.h>
#include <testmanagers.h>

#include <cmpclasseditor.h>
#include <dprseditor.h>
#include <kvx4_datadef.h>
#include <kvx4_listfilter.h>
#include <ruletablemanager.h>
#include <ruletablemodel.h>
#include <ruletablesortfilterproxymodel.h>
#include <ruletableview.h>
#include <solderingeditor.h>
#include <suppliermodels.h>

#include <brimel_generics.h>
#include <internal_exception.h>

#include <QAbstractItemModelTester>
#include <bcheckboxlist.h>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QProcess>
#include <QRandomGenerator>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <memory>

using namespace KVX4RuleTable;
using KVX4DataDef::RuleType;
using KVX4DataDef::SingleToneManager;
using TestSupport::BoxAnswerer;
using TestSupport::Host;

namespace {

// Fits in a minute or two per editor under the sanitizers on the development machine.
const int kDefaultSteps = 2000;

SingleToneManager* service()
{
    return SingleToneManager::GetInstance();
}

int envNumber(const char* name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}

using Cells = QVector<QStringList>;

// Texts that may or may not fit a cell: comparisons, intervals, units, lists, garbage.
const QStringList kRandomTexts{"<>",    "1,,2",   "[3",      "abc",    "-",      "9e999", "N/A!",  "1;2",
                               "))",    " ",      "",        "0.5mm",  "20mil",  "20ml",  "[1,2]", "(0.1,0.2)",
                               ">5",    "<=3",    "N/A",     "99999999999999", "[2,1]", "0",   "-0.25", "so",
                               "Yes",   "x*y?",   "1|2",     "=4",     "[0.1mm,20mil]", QString::fromUtf8("\xc3\xa9t\xc3\xa9")};

// A cell text without a value: nothing, or a unit alone.
bool unitOnly(const QString& text)
{
    static const QStringList units{"", "mil", "mm", "%"};
    return units.contains(text.trimmed());
}

// Key presses for every character, also those without a key of their own.
void typeText(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x7f) {
            QTest::keyClick(widget, c.toLatin1());
        } else {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(widget, &press);
            QApplication::sendEvent(widget, &release);
        }
    }
}

// Whether two cell texts say the same: alike but for blanks, or the same entries of a list in any order
// (a check-box list keeps its items in the order it offers them).
bool sameCellText(const QString& a, const QString& b)
{
    if (a.simplified() == b.simplified())
        return true;
    static const QRegularExpression separators(QStringLiteral(" *[;|] *"));
    QStringList left = a.trimmed().split(separators);
    QStringList right = b.trimmed().split(separators);
    std::sort(left.begin(), left.end());
    std::sort(right.begin(), right.end());
    return left.size() > 1 && left == right;
}

using TestSupport::EditorKind;

// The filter the test last set, to predict the rows on show.
struct FilterState
{
    int column = -1; // none
    QStringList values;
};

} // namespace

class TestSoak : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void soak_data();
    void soak();

private:
    void makeEditor(EditorKind kind);
    void watch(RuleTableSortFilterProxyModel* proxy);

    RuleTableView* view() const { return mEditor->getCurrentView(); }
    RuleTableSortFilterProxyModel* proxy() const;
    RuleTableModel* model() const { return view() ? view()->getRuleTableModel() : nullptr; }
    QString key() const;
    Cells snapshot() const;
    QStringList snapshotRow(int row) const;
    Cells& expected();

    // The operations; each returns a text naming what it did.
    QString editCell(bool knownText);
    QString rowAction(int action);
    // `action` (add or copy), or a delete once the table has grown to twice its first size: the
    // checks of every step stay cheap in a long soak.
    int growOrDelete(int action);
    QString drag();
    QString sortColumn();
    QString columnFilter();
    QString stripFilter();
    QString clearFilters();
    QString switchUnits();
    QString switchSupplier();
    QString switchTab();
    QString apply();
    QString discard();
    QString save();

    // Types `text` into the cell at a proxy index through its cell editor; the shown text afterwards.
    // `offered` is false when a choice editor does not offer the text (a random choice was made).
    QString typeInto(const QModelIndex& proxyIndex, const QString& text, bool* offered = nullptr);
    bool checkState(const QString& step);
    // The filter the strip leaves after the rows changed.
    void followStripRule(const Cells& cells);
    bool freshLoadMatches(const QString& supplier, QString* difference);

    EditorKind mKind = EditorKind::Classification;
    QRandomGenerator mRandom;
    QTemporaryDir mTemplate;
    std::unique_ptr<QTemporaryDir> mRoot;
    QString mPreviousRoot;
    std::unique_ptr<Host> mHost;
    std::unique_ptr<RuleTableEditor> mEditor;
    QHash<QString, Cells> mExpected; // supplier/type -> cells in source order, in mil
    QHash<QString, Cells> mStored;   // the same at the last apply or save
    QHash<QString, int> mFirstRowCounts;
    FilterState mFilter;
    QStringList mSuppliers;
    QString mFailure;
};

void TestSoak::initTestCase()
{
    QVERIFY(mTemplate.isValid());
    // Two small suppliers, so that every step can compare every cell.
    const QList<QStringList> suppliers{{"Alpha", "5"}, {"Beta", "6"}};
    for (const QStringList& supplier : suppliers) {
        QProcess generator;
        generator.start(QStringLiteral(KVX4_GEN_SUPPLIER),
                        {"--root", mTemplate.path(), "--name", supplier[0], "--classification", "24", "--soldering",
                         "18", "--dprs", "10", "--seed", supplier[1]});
        QVERIFY(generator.waitForFinished(-1));
        QVERIFY2(generator.exitStatus() == QProcess::NormalExit && generator.exitCode() == 0,
                 generator.readAllStandardError().constData());
    }
    const QString bundled = TestSupport::bundledDataDir();
    QVERIFY(TestSupport::copyDataRoot(bundled + "/lang", mTemplate.path() + "/lang"));
    QVERIFY(QFile::copy(bundled + "/package_types.json", mTemplate.path() + "/package_types.json"));
}

void TestSoak::init()
{
    mRoot = std::make_unique<QTemporaryDir>();
    QVERIFY(mRoot->isValid());
    QVERIFY(TestSupport::copyDataRoot(mTemplate.path(), mRoot->path()));
    mPreviousRoot = service()->getDataRoot();
    QCOMPARE(service()->setDataRoot(mRoot->path()), 0);
    mSuppliers = service()->getSupplierNames(1);
    QCOMPARE(mSuppliers, QStringList({"Alpha", "Beta"}));
}

void TestSoak::cleanup()
{
    if (mEditor)
        mEditor->applyEditorData();
    mEditor.reset();
    mHost.reset();
    mExpected.clear();
    mStored.clear();
    mFirstRowCounts.clear();
    mFilter = FilterState();
    mFailure.clear();
    TestSupport::restoreRoot(mPreviousRoot);
    mRoot.reset();
}

void TestSoak::watch(RuleTableSortFilterProxyModel* proxy)
{
    using Mode = QAbstractItemModelTester::FailureReportingMode;
    // Parented to what they watch, so that they go with it.
    new QAbstractItemModelTester(proxy, Mode::QtTest, proxy);
    if (QAbstractItemModel* source = proxy->sourceModel())
        new QAbstractItemModelTester(source, Mode::QtTest, source);
}

void TestSoak::makeEditor(EditorKind kind)
{
    mKind = kind;
    mHost = std::make_unique<Host>();
    mEditor = TestSupport::makeEditor(kind);
    for (auto* proxy : mEditor->findChildren<RuleTableSortFilterProxyModel*>())
        watch(proxy);
    for (auto* models : mEditor->findChildren<SupplierModels*>())
        connect(models, &SupplierModels::proxyCreated, this, [this](RuleTableSortFilterProxyModel* proxy) { watch(proxy); });
    QVERIFY(TestSupport::connectToHost(*mHost, *mEditor));
    mEditor->resize(1280, 800);
    mEditor->show();
    QVERIFY(QTest::qWaitForWindowExposed(mEditor.get()));
}

RuleTableSortFilterProxyModel* TestSoak::proxy() const
{
    return view() ? qobject_cast<RuleTableSortFilterProxyModel*>(view()->model()) : nullptr;
}

QString TestSoak::key() const
{
    return mEditor->getCurrentSupplier() + QLatin1Char('/') + QString::number(int(mEditor->getCurrentType()));
}

QStringList TestSoak::snapshotRow(int row) const
{
    QStringList cells;
    for (int column = 0; column < model()->columnCount(); ++column)
        cells << model()->index(row, column).data().toString();
    return cells;
}

Cells TestSoak::snapshot() const
{
    Cells cells;
    if (!model())
        return cells;
    for (int row = 0; row < model()->rowCount(); ++row)
        cells << snapshotRow(row);
    return cells;
}

Cells& TestSoak::expected()
{
    const QString current = key();
    if (!mExpected.contains(current)) {
        // First sight of a table: the copy starts from what the service's rule set shows.
        mExpected.insert(current, snapshot());
        mStored.insert(current, mExpected.value(current));
        mFirstRowCounts.insert(current, mExpected.value(current).size());
    }
    return mExpected[current];
}

QString TestSoak::typeInto(const QModelIndex& proxyIndex, const QString& text, bool* offered)
{
    if (offered)
        *offered = true;
    // The proxy may sort or filter the row elsewhere while it is edited.
    const QPersistentModelIndex index(proxyIndex);
    view()->setCurrentIndex(index);
    view()->edit(index);
    QWidget* editor = view()->indexWidget(index);
    if (!editor)
        return index.data().toString();
    QAbstractItemDelegate* delegate = view()->itemDelegateForColumn(index.column());
    if (!delegate)
        delegate = view()->itemDelegate();
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        line->selectAll();
        QTest::keyClick(line, Qt::Key_Delete);
        typeText(line, text);
        QTest::keyClick(line, Qt::Key_Return);
    } else if (auto* list = qobject_cast<BCheckBoxList*>(editor)) {
        // The items of the text, else a random choice of items.
        QStringList items;
        static const QRegularExpression separators(QStringLiteral("[;|]"));
        for (const QString& part : text.split(separators))
            items << part.trimmed();
        bool all = true;
        for (const QString& item : items)
            all = all && (item.isEmpty() || list->findText(item) >= 0);
        if (offered)
            *offered = all;
        if (all) {
            list->setCheckedItems(items);
        } else {
            for (int item = 0; item < list->count(); ++item)
                list->setItemChecked(item, mRandom.bounded(3) == 0);
        }
        list->updateDisplayText();
        QMetaObject::invokeMethod(delegate, "commitData", Q_ARG(QWidget*, editor));
        QMetaObject::invokeMethod(delegate, "closeEditor", Q_ARG(QWidget*, editor),
                                  Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
    } else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        const int found = combo->findText(text);
        if (offered)
            *offered = found >= 0;
        if (combo->count() > 0)
            combo->setCurrentIndex(found >= 0 ? found : int(mRandom.bounded(combo->count())));
        QMetaObject::invokeMethod(delegate, "commitData", Q_ARG(QWidget*, editor));
        QMetaObject::invokeMethod(delegate, "closeEditor", Q_ARG(QWidget*, editor),
                                  Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
    }
    // An editor still open refused what was typed: leave it without committing.
    if (QWidget* open = view()->indexWidget(index))
        QTest::keyClick(open, Qt::Key_Escape);
    QApplication::processEvents();
    return index.data().toString();
}

QString TestSoak::editCell(bool knownText)
{
    Cells& cells = expected();
    RuleTableSortFilterProxyModel* shown = proxy();
    if (!shown || shown->rowCount() == 0 || cells.isEmpty())
        return QStringLiteral("edit: nothing shown");
    const QModelIndex index = shown->index(int(mRandom.bounded(shown->rowCount())), int(mRandom.bounded(shown->columnCount())));
    const int row = shown->mapToSource(index).row();
    const int column = index.column();
    const QString before = index.data().toString();
    // A text the column shows elsewhere is a value it can hold: typed back it is stored as shown.
    const QString text = knownText ? cells.at(int(mRandom.bounded(cells.size()))).value(column)
                                   : kRandomTexts.at(int(mRandom.bounded(kRandomTexts.size())));
    const QString step = QStringLiteral("edit row %1 column %2 \"%3\" -> \"%4\"").arg(row).arg(column).arg(before, text);
    if (!(index.flags() & Qt::ItemIsEditable))
        return step + QStringLiteral(" (not editable)");
    const QPersistentModelIndex source = shown->mapToSource(index);
    bool offered = true;
    const QString after = typeInto(index, text, &offered);
    if (!source.isValid())
        return step + QStringLiteral(": the edited row went away");
    // A text without a value (a unit alone) is not typed back.
    const bool operatorOnly = unitOnly(after) || unitOnly(text);
    if (knownText && offered && !operatorOnly && !sameCellText(after, text) && after != before)
        mFailure = step + QStringLiteral(": shows \"%1\"").arg(after);
    if (after != before && !sameCellText(after, text) && !operatorOnly && mFailure.isEmpty()) {
        // What the cell made of the text is stored as shown when typed again.
        const QModelIndex again = shown->mapFromSource(source);
        if (again.isValid()) {
            const QString retyped = typeInto(again, after, &offered);
            if (offered && !sameCellText(retyped, after))
                mFailure = step + QStringLiteral(": shows \"%1\", typed again \"%2\"").arg(after, retyped);
        }
    }
    // The edited row may change in cells that depend on the edited one; no other row does.
    cells[source.row()] = snapshotRow(source.row());
    return step + QStringLiteral(" = \"%1\"").arg(after);
}

QString TestSoak::rowAction(int action)
{
    static const char* const actionSlots[] = {"newAppletClickedSlot", "copyAppletClickedSlot", "deleteAppletClickedSlot"};
    static const char* const names[] = {"add", "copy", "delete"};
    Cells& cells = expected();
    RuleTableSortFilterProxyModel* shown = proxy();
    if (!shown || shown->rowCount() == 0)
        return QStringLiteral("%1: nothing shown").arg(names[action]);
    const int proxyRow = int(mRandom.bounded(shown->rowCount()));
    const int row = shown->mapToSource(shown->index(proxyRow, 0)).row();
    const int rowsBefore = model()->rowCount();
    view()->selectRow(proxyRow);
    {
        // A delete that asks first is confirmed or cancelled at random.
        BoxAnswerer answerer(mRandom.bounded(2) == 0 ? QMessageBox::Ok : QMessageBox::Cancel);
        QMetaObject::invokeMethod(view(), actionSlots[action]);
    }
    const int rowsAfter = model()->rowCount();
    const QString step = QStringLiteral("%1 row %2").arg(names[action]).arg(row);
    if (action == 2) {
        if (rowsAfter == rowsBefore - 1)
            cells.remove(row);
        else if (rowsAfter != rowsBefore)
            mFailure = step + QStringLiteral(": %1 rows became %2").arg(rowsBefore).arg(rowsAfter);
        return step + (rowsAfter == rowsBefore ? QStringLiteral(" (refused)") : QString());
    }
    if (rowsAfter == rowsBefore)
        return step + QStringLiteral(" (refused)");
    if (rowsAfter != rowsBefore + 1) {
        mFailure = step + QStringLiteral(": %1 rows became %2").arg(rowsBefore).arg(rowsAfter);
        return step;
    }
    // The new row comes right below the one it was made from.
    cells.insert(row + 1, snapshotRow(row + 1));
    if (action == 1) {
        int differing = 0;
        for (int column = 0; column < cells[row].size(); ++column)
            differing += cells[row][column] != cells[row + 1][column];
        // A copy differs from its row at most in its name.
        if (differing > 1)
            mFailure = step + QStringLiteral(": the copy differs in %1 cells: %2 | %3")
                                  .arg(differing).arg(cells[row].join(';'), cells[row + 1].join(';'));
    }
    return step;
}

int TestSoak::growOrDelete(int action)
{
    return model() && model()->rowCount() > 2 * qMax(10, mFirstRowCounts.value(key())) ? 2 : action;
}

QString TestSoak::drag()
{
    Cells& cells = expected();
    RuleTableSortFilterProxyModel* shown = proxy();
    if (!shown || shown->rowCount() < 2)
        return QStringLiteral("drag: too few rows");
    const int from = int(mRandom.bounded(shown->rowCount()));
    const int to = int(mRandom.bounded(shown->rowCount()));
    const int sourceFrom = shown->mapToSource(shown->index(from, 0)).row();
    const int sourceTo = shown->mapToSource(shown->index(to, 0)).row();
    bool allowed = !shown->filtersExist();
    try {
        allowed = allowed && model()->canMoveRow(sourceFrom, sourceTo);
    } catch (const InternalException&) {
        allowed = false; // a row without a base type (classification): the view reports it
    }
    view()->verticalHeader()->moveSection(from, to);
    if (allowed && from != to)
        cells.move(sourceFrom, sourceTo);
    return QStringLiteral("drag %1 -> %2 (rows %3 -> %4)%5").arg(from).arg(to).arg(sourceFrom).arg(sourceTo)
        .arg(allowed ? QString() : QStringLiteral(" (refused)"));
}

QString TestSoak::sortColumn()
{
    const int column = int(mRandom.bounded(model()->columnCount()));
    const int order = int(mRandom.bounded(2));
    QMetaObject::invokeMethod(mEditor.get(), "onRuleTableView_sortColumnRequest", Q_ARG(int, column), Q_ARG(int, order));
    return QStringLiteral("sort column %1 order %2").arg(column).arg(order);
}

QString TestSoak::clearFilters()
{
    if (auto* button = mEditor->findChild<QToolButton*>("clearFilterToolButton"))
        QTest::mouseClick(button, Qt::LeftButton);
    mFilter = FilterState();
    return QStringLiteral("clear filters");
}

QString TestSoak::columnFilter()
{
    clearFilters();
    const int column = int(mRandom.bounded(model()->columnCount()));
    QStringList items;
    proxy()->filterableItemList(column, items);
    QStringList selected;
    for (const QString& item : items) {
        if (mRandom.bounded(2) == 0)
            selected << item;
    }
    if (selected.isEmpty() && !items.isEmpty())
        selected << items.first();
    view()->filterChanged(column, selected);
    mFilter = {column, selected};
    return QStringLiteral("filter column %1 on \"%2\"").arg(column).arg(selected.join("\", \""));
}

QString TestSoak::stripFilter()
{
    auto* strip = mEditor->findChild<ListFilterForFilterableTable*>();
    if (!strip)
        return QStringLiteral("strip: none");
    clearFilters();
    QList<QToolButton*> enabled;
    for (QToolButton* button : strip->buttons()) {
        if (button->isEnabled() && button->isVisible())
            enabled << button;
    }
    if (enabled.isEmpty())
        return QStringLiteral("strip: no button");
    QToolButton* button = enabled.at(int(mRandom.bounded(enabled.size())));
    QTest::mouseClick(button, Qt::LeftButton);
    const QString family = ListFilterForFilterableTable::buttonKey(button->text());
    mFilter = {strip->column(), {family}};
    return QStringLiteral("strip \"%1\" on column %2").arg(family).arg(strip->column());
}

QString TestSoak::switchUnits()
{
    const Cells mil = snapshot();
    emit mHost->unitsChanged(GEN_UNITS_METRIC);
    const Cells mm = snapshot();
    emit mHost->unitsChanged(GEN_UNITS_IMPERIAL);
    if (mm.size() != mil.size()) {
        mFailure = QStringLiteral("units: %1 rows in mil, %2 in mm").arg(mil.size()).arg(mm.size());
        return QStringLiteral("units");
    }
    static const QRegularExpression digit(QStringLiteral("\\d"));
    for (int row = 0; row < mil.size(); ++row) {
        for (int column = 0; column < mil[row].size(); ++column) {
            // A cell without a number shows the same in either units.
            if (!mil[row][column].contains(digit) && !unitOnly(mil[row][column]) && mil[row][column] != mm[row].value(column))
                mFailure = QStringLiteral("units: row %1 column %2 \"%3\" in mil, \"%4\" in mm")
                               .arg(row).arg(column).arg(mil[row][column], mm[row].value(column));
        }
    }
    return QStringLiteral("units mm and back");
}

QString TestSoak::switchSupplier()
{
    const QString supplier = mSuppliers.at(int(mRandom.bounded(mSuppliers.size())));
    emit mHost->setSupplierRequest(supplier);
    // Filters belong to the proxy of the supplier left.
    clearFilters();
    return QStringLiteral("supplier %1").arg(supplier);
}

QString TestSoak::switchTab()
{
    auto* dprs = qobject_cast<DprsEditor*>(mEditor.get());
    if (!dprs)
        return QStringLiteral("tab: one table");
    const int tab = int(mRandom.bounded(dprs->tabWidget()->count()));
    // Leaving a tab applies its table.
    if (tab != dprs->tabWidget()->currentIndex())
        mStored[key()] = expected();
    dprs->tabWidget()->setCurrentIndex(tab);
    clearFilters();
    return QStringLiteral("tab %1").arg(tab);
}

QString TestSoak::apply()
{
    mEditor->applyEditorData();
    for (auto it = mExpected.cbegin(); it != mExpected.cend(); ++it)
        mStored[it.key()] = it.value();
    return QStringLiteral("apply");
}

QString TestSoak::discard()
{
    clearFilters();
    {
        BoxAnswerer answerer(QMessageBox::Discard);
        mEditor->close();
    }
    // Every edit since the last apply is gone.
    for (auto it = mStored.cbegin(); it != mStored.cend(); ++it)
        mExpected[it.key()] = it.value();
    mEditor->show();
    clearFilters();
    return QStringLiteral("discard");
}

QString TestSoak::save()
{
    const QString supplier = mEditor->getCurrentSupplier();
    emit mHost->saveSupplierRequest(supplier);
    const QString current = key();
    mStored[current] = expected();
    // Saving a supplier applies all of its tables.
    for (auto it = mExpected.cbegin(); it != mExpected.cend(); ++it) {
        if (it.key().startsWith(supplier + QLatin1Char('/')))
            mStored[it.key()] = it.value();
    }
    QString difference;
    if (!freshLoadMatches(supplier, &difference))
        mFailure = QStringLiteral("save %1: %2").arg(supplier, difference);
    return QStringLiteral("save %1").arg(supplier);
}

bool TestSoak::freshLoadMatches(const QString& supplier, QString* difference)
{
    SingleToneManager fresh(mRoot->path());
    QList<int> kinds;
    if (mKind == EditorKind::Classification)
        kinds << KVX4DataDef::ClassificationRules;
    else if (mKind == EditorKind::Soldering)
        kinds << KVX4DataDef::SolderingRules;
    else
        kinds << KVX4DataDef::ComponentRules << KVX4DataDef::FiducialRules << KVX4DataDef::RestrictionRules
              << KVX4DataDef::TestpointRules << KVX4DataDef::HoleRules << KVX4DataDef::IgnoreRules
              << KVX4DataDef::LabelRules;
    for (int kind : kinds) {
        const BrimelGenerics::LeadRulesSet* held = service()->getRuleSet(supplier, RuleType(kind));
        const BrimelGenerics::LeadRulesSet* loaded = fresh.getRuleSet(supplier, RuleType(kind));
        if (!held && !loaded)
            continue; // the supplier has none of that kind
        if (!held || !loaded || !held->sameContent(*loaded, difference)) {
            if (difference && (!held || !loaded))
                *difference = QStringLiteral("kind %1: %2").arg(kind).arg(held ? "no file loads" : "nothing held");
            return false;
        }
    }
    return true;
}

void TestSoak::followStripRule(const Cells& cells)
{
    // A checked strip button whose value no row holds any more is unchecked at once, and the column is
    // filtered to the remaining checked buttons (none left: no filter).
    const auto* strip = mEditor->findChild<ListFilterForFilterableTable*>();
    if (!strip || mFilter.column != strip->column())
        return;
    QStringList checked;
    QStringList present;
    for (QToolButton* button : strip->buttons()) {
        const QString key = ListFilterForFilterableTable::buttonKey(button->text());
        if (!mFilter.values.contains(key, Qt::CaseInsensitive))
            continue;
        checked << key;
        for (const QStringList& row : cells) {
            if (row.value(mFilter.column).compare(key, Qt::CaseInsensitive) == 0) {
                present << key;
                break;
            }
        }
    }
    if (present == checked)
        return;
    mFilter.values = present;
    if (present.isEmpty())
        mFilter = FilterState();
}

bool TestSoak::checkState(const QString& step)
{
    if (!mFailure.isEmpty())
        return false;
    RuleTableModel* source = model();
    RuleTableSortFilterProxyModel* shown = proxy();
    if (!source || !shown) {
        mFailure = step + QStringLiteral(": no table on show");
        return false;
    }
    const std::shared_ptr<RuleTableManager> manager = source->getRuleTableManager();
    const QStringList rows = TestSupport::rowNames(*manager);
    // The rows lists of every table run parallel to the rows.
    for (auto it = manager->getLeadRuleConditionMap().cbegin(); it != manager->getLeadRuleConditionMap().cend(); ++it) {
        const QStringList list = TestSupport::listNames(*manager, it.key());
        if (list != rows) {
            mFailure = step + QStringLiteral(": table %1 lists %2, the rows are %3")
                                  .arg(it.key(), list.join(','), rows.join(','));
            return false;
        }
    }
    const ConditionList& conditions = manager->getConditions();
    for (int row = 0; row < conditions.size(); ++row) {
        if (conditions.at(row) && conditions.at(row)->getPriority() != row + 1) {
            mFailure = step + QStringLiteral(": row %1 has priority %2").arg(row).arg(conditions.at(row)->getPriority());
            return false;
        }
    }
    // Rows show in model order: a refused drag leaves no section moved in the view's header.
    const QHeaderView* header = view()->verticalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        if (header->logicalIndex(visual) != visual) {
            mFailure = step + QStringLiteral(": the view shows row %1 at position %2").arg(header->logicalIndex(visual)).arg(visual);
            return false;
        }
    }
    const Cells cells = expected();
    const Cells now = snapshot();
    if (now.size() != cells.size()) {
        mFailure = step + QStringLiteral(": %1 rows shown, %2 expected").arg(now.size()).arg(cells.size());
        return false;
    }
    for (int row = 0; row < now.size(); ++row) {
        if (now[row] != cells[row]) {
            mFailure = step + QStringLiteral(": row %1 shows\n  %2\nexpected\n  %3")
                                  .arg(row).arg(now[row].join(" ; "), cells[row].join(" ; "));
            return false;
        }
    }
    followStripRule(cells);
    // The proxy shows exactly the rows the filter accepts.
    QSet<int> predicted;
    for (int row = 0; row < cells.size(); ++row) {
        bool passes = mFilter.column < 0;
        for (const QString& value : mFilter.values)
            passes = passes || value.compare(cells[row].value(mFilter.column), shown->filterCaseSensitivity()) == 0;
        if (passes)
            predicted.insert(row);
    }
    QSet<int> onShow;
    for (int row = 0; row < shown->rowCount(); ++row)
        onShow.insert(shown->mapToSource(shown->index(row, 0)).row());
    if (onShow != predicted || shown->rowCount() != onShow.size()) {
        QList<int> a = onShow.values(), b = predicted.values();
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        QStringList shownRows, predictedRows;
        for (int r : a) shownRows << QString::number(r);
        for (int r : b) predictedRows << QString::number(r);
        mFailure = step + QStringLiteral(": the proxy shows rows %1, the filter accepts %2")
                              .arg(shownRows.join(','), predictedRows.join(','));
        return false;
    }
    return true;
}

void TestSoak::soak_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("classification") << int(EditorKind::Classification);
    QTest::newRow("soldering") << int(EditorKind::Soldering);
    QTest::newRow("dprs") << int(EditorKind::Dprs);
}

void TestSoak::soak()
{
    QFETCH(int, kind);
    const int steps = envNumber("KVX4_SOAK_STEPS", kDefaultSteps);
    const quint32 seed = quint32(envNumber("KVX4_SOAK_SEED", 1)) + quint32(kind);
    mRandom.seed(seed);
    makeEditor(static_cast<EditorKind>(kind));
    QVERIFY(checkState(QStringLiteral("start")));

    // Operations and their weights.
    const QList<QPair<int, std::function<QString()>>> operations{
        {30, [this] { return editCell(true); }},   {15, [this] { return editCell(false); }},
        {5, [this] { return rowAction(growOrDelete(0)); }}, {5, [this] { return rowAction(growOrDelete(1)); }},
        {6, [this] { return rowAction(2); }},      {8, [this] { return drag(); }},
        {5, [this] { return sortColumn(); }},      {5, [this] { return columnFilter(); }},
        {4, [this] { return stripFilter(); }},     {3, [this] { return clearFilters(); }},
        {2, [this] { return switchUnits(); }},     {3, [this] { return switchSupplier(); }},
        {3, [this] { return switchTab(); }},       {2, [this] { return apply(); }},
        {1, [this] { return discard(); }},         {2, [this] { return save(); }}};
    int totalWeight = 0;
    for (const auto& operation : operations)
        totalWeight += operation.first;

    QStringList recent;
    for (int step = 0; step < steps; ++step) {
        int pick = int(mRandom.bounded(totalWeight));
        int chosen = 0;
        while (pick >= operations.at(chosen).first)
            pick -= operations.at(chosen++).first;
        const QString done = QStringLiteral("step %1: ").arg(step) + operations.at(chosen).second();
        recent << done;
        if (recent.size() > 40)
            recent.removeFirst();
        if (!checkState(done)) {
            // The steps that led there, then the fault.
            for (const QString& line : recent)
                qInfo("%s", qPrintable(line));
            QFAIL(qPrintable(QStringLiteral("seed %1: %2").arg(seed).arg(mFailure)));
        }
    }

    // A save of every supplier and a fresh load give the rule sets the editor holds.
    for (const QString& supplier : mSuppliers) {
        emit mHost->setSupplierRequest(supplier);
        clearFilters();
        if (auto* dprs = qobject_cast<DprsEditor*>(mEditor.get())) {
            for (int tab = 0; tab < dprs->tabWidget()->count(); ++tab) {
                if (tab != dprs->tabWidget()->currentIndex())
                    mStored[key()] = expected();
                dprs->tabWidget()->setCurrentIndex(tab);
                // Each tab's proxy keeps the filter it was given last.
                clearFilters();
                QVERIFY2(checkState(QStringLiteral("final tab %1").arg(tab)), qPrintable(mFailure));
                save();
            }
        } else {
            save();
        }
        QVERIFY2(mFailure.isEmpty(), qPrintable(mFailure));
        QVERIFY(!service()->hasUnsavedData(supplier));
    }
}

QTEST_MAIN(TestSoak)
#include "tst_soak.moc"

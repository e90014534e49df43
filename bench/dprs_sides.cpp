/*
 * Runs the same DPRS operations on the real editor and on plain Qt tables, so that their times and
 * cell texts can be compared. One list of columns per rule type ties the two together: a type's
 * position there is also its tab, its place in dprsTypeNames() and the value cast to the editor's
 * RuleType. The baseline reads each JSON file into an item model behind a sort proxy, keeps edits
 * apart as pending, and merges them into the document when a tab is left or on save. Sort, filter
 * and edit expect the Components tab, on which switchTab ends.
 */
#include "dprs_sides.h"
#include "baseline_support.h"
#include "our_editor.h"

#include <dprseditor.h>
#include <kvx4_datadef.h>
#include <ruletablemanager.h>

#include <QDir>
#include <QHash>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonObject>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <QVector>

#include <cstdio>

namespace KVX4Bench {

namespace {

using namespace KVX4RuleTable;

// Sizes mTables and bounds the loops over rule types; typeColumns() and dprsTypeNames() need an
// entry for each type, as they are read with at().
constexpr int kTypes = 7;
// These two are positions in typeColumns() and tab indices at once, so reordering either means
// changing them too.
constexpr int kComponents = 0;
constexpr int kRestrictions = 2;

// The columns of each rule type in the order the editor shows them, the rule columns first.
struct TypeColumns
{
    QStringList columns;
    // Columns before this one are filled from the file's rules, the others from the terms of its
    // conditions: with 7, columns 0 to 6 hold rules and 7 onwards hold terms.
    int ruleColumns;
};

const QVector<TypeColumns>& typeColumns()
{
    static const QStringList componentTerms{"Package Type", "Refdes", "MountType", "Height", "Pitch", "#Leads",
                                            "EDA Name"};
    // The order of the entries is the order of the tabs and of the columns in cellText. The names
    // must match the "name" fields in the files exactly, since the baseline finds its columns by
    // them.
    static const QVector<TypeColumns> types{
        {QStringList{"Component Ignore", "Component Ignore Spacing", "Shadowed", "Shield", "Fiducial#",
                     "Fiducial Distance", "Center Fiducial Required"}
             + componentTerms,
         7},
        {{"Fiducial", "Package Type", "Refdes", "Padstack", "EDA Name"}, 1},
        {QStringList{"No Trace Under", "No Text Under", "No Copper Under", "No TP Under", "No Uncapped Via Under",
                     "No Hole Under", "No Component on Other Side"}
             + componentTerms,
         7},
        {{"Test Point", "Package Type", "Refdes", "Padstack", "EDA Name"}, 1},
        {{"Tooling", "Mounting", "Refdes", "Padstack", "Drill", "Symbol", "EDA Name"}, 2},
        {{"Ignore", "Layer type", "Feature type", "Symbol", "Units", "Package Type", "Refdes", "EDA Name"}, 1},
        {{"Label", "Refdes", "EDA Name", "Property"}, 1},
    };
    return types;
}

// The rule type and column name of a column of cellText (the seven tables' columns one after the other).
bool columnAt(int column, int& type, QString& name)
{
    // Takes off the width of each table passed until the rest falls inside one. Column 20 becomes
    // 6 after the 14 Component columns, then 1 after the 5 of the next type, and so names "No Text
    // Under" of type 2.
    for (type = 0; type < kTypes; ++type) {
        const QStringList& columns = typeColumns().at(type).columns;
        if (column < columns.size()) {
            name = columns.at(column);
            return true;
        }
        column -= columns.size();
    }
    // Past the last table type is left at kTypes, which is no valid index, so callers must check
    // the result before using it.
    return false;
}

// The values the edits alternate between: "Height" in inches (with "<="), "Shield".
QString heightValue(bool odd)
{
    // The edit counter starts at 0, so the first edit commits 0.1 and the second 0.12; two edits
    // in a row never commit the same value.
    return odd ? QStringLiteral("0.12") : QStringLiteral("0.1");
}

QString shieldValue(bool odd)
{
    return odd ? QStringLiteral("No") : QStringLiteral("Yes");
}

// ---- ours

class OurDprsSide : public OurSideBase<DprsEditor, DprsBenchSide>
{
public:
    // Its shownRows and cellText are its own: the rows of the tab shown, the columns of all seven tables.
    OurDprsSide() : OurSideBase(KVX4DataDef::SaveDprs, KVX4DataDef::ComponentRules) {}

    void close() override
    {
        // The cached models and column indices belong to the editor being closed, so they go
        // first; cellText looks them up again after the next open.
        mColumns.clear();
        OurSideBase::close();
    }

    void load() override
    {
        mHost.editor()->updateTable(view(), mHost.editor()->getCurrentType(), mHost.dataSet().supplier, false);
        paint();
    }

    void switchTab() override
    {
        // Both tabs are painted within one call, so a timed switch covers the way there and back.
        for (int index : {kRestrictions, kComponents}) {
            mHost.editor()->tabWidget()->setCurrentIndex(index);
            paint();
        }
    }

    void sort(const QString& column, int order) override { sortColumn(componentColumn(column), order); }

    void filter(const QString& column, const QString& text) override { filterColumn(componentColumn(column), text); }

    void edit() override
    {
        RuleTableSortFilterProxyModel* proxy = mHost.editor()->getCurrentModel();
        // The middle of the rows the proxy lets through: 10000 rows give row 5000, fewer under a
        // filter. Both commits below use this one row number.
        const int row = proxy->rowCount() / 2;
        const bool odd = (mEdits++) % 2;
        proxy->setTermDataAt(proxy->index(row, componentColumn(QStringLiteral("Height"))), heightValue(odd),
                             BrimelGenerics::LE, Qt::EditRole);
        proxy->setStringDataAt(proxy->index(row, componentColumn(QStringLiteral("Shield"))), shieldValue(odd),
                               Qt::EditRole);
        paint();
    }

    void editOne() override
    {
        RuleTableSortFilterProxyModel* proxy = mHost.editor()->getCurrentModel();
        const bool odd = (mEdits++) % 2;
        proxy->setTermDataAt(proxy->index(proxy->rowCount() / 2, componentColumn(QStringLiteral("Height"))),
                             heightValue(odd), BrimelGenerics::LE, Qt::EditRole);
        paint();
    }

    void test() override
    {
        // The button is found by its object name; when there is none, only the paint is left to
        // time.
        if (QPushButton* button = mHost.editor()->findChild<QPushButton*>(QStringLiteral("testButton")))
            button->click();
        paint();
    }

    int shownRows() const override
    {
        RuleTableSortFilterProxyModel* proxy = mHost.editor() ? mHost.editor()->getCurrentModel() : nullptr;
        return proxy ? proxy->rowCount() : 0;
    }

    // The row counts in the table's own model, not in the proxy, so sorting or filtering the view
    // does not change which text is returned.
    QString cellText(int row, int column) const override
    {
        if (!mHost.editor())
            return QString();
        if (mColumns.isEmpty()) {
            // (model, its column) of every column of cellText, once.
            for (int global = 0; global < columnCount(); ++global) {
                // Columns are appended in the order of cellText, which lets the global column
                // serve directly as the index into mColumns.
                int type = 0;
                QString name;
                columnAt(global, type, name);
                RuleTableModel* model = mHost.editor()->getTableModel(mHost.dataSet().supplier, KVX4DataDef::RuleType(type));
                const int index = model && model->getRuleTableManager() ? model->getRuleTableManager()->getColumnIndex(name)
                                                                         : -1;
                // An absent column is reported while the cache is filled, not for each cell; it is
                // kept as -1 so that later columns stay in place, and its cells read as empty.
                if (index < 0)
                    std::fprintf(stderr, "kvx4-bench: the editor's %s table has no column \"%s\"\n",
                                 qPrintable(dprsTypeNames().at(type)), qPrintable(name));
                mColumns.append(qMakePair(model, index));
            }
        }
        // value() gives a null model for a column out of range, which ends in an empty text as
        // well.
        const QPair<RuleTableModel*, int> at = mColumns.value(column);
        return at.first && at.second >= 0 ? at.first->data(at.first->index(row, at.second), Qt::DisplayRole).toString()
                                          : QString();
    }

private:
    // Without a table manager the result is -1, the same as a column not found.
    int componentColumn(const QString& name) const
    {
        std::shared_ptr<RuleTableManager> manager =
            mHost.editor()->getTableManager(mHost.dataSet().supplier, KVX4DataDef::ComponentRules);
        return manager ? manager->getColumnIndex(name) : -1;
    }

    // Mutable because the const cellText fills it on first use.
    mutable QVector<QPair<RuleTableModel*, int>> mColumns;
};

// ---- baseline

// One rule type: its file's document, the model of its display texts, proxy and view, and the edits not
// written yet.
struct BaselineTable
{
    QStringList columns;
    int ruleColumns = 0;
    // The whole file as read, so that a save also writes back the parts no column shows.
    QJsonObject document;
    // The row of a condition is its place in the file's "conditions".
    QStringList conditionNames;
    // (condition, term or rule name) -> the edited term, or the rule's new value text.
    QHash<QPair<QString, QString>, QJsonObject> pendingTerms;
    // Both hashes hold one entry per cell: editing the same cell again before a store replaces the
    // earlier value.
    QHash<QPair<QString, QString>, QString> pendingRules;
    // These three are not owned here; they are deleted with the window.
    QStandardItemModel* model = nullptr;
    QSortFilterProxyModel* proxy = nullptr;
    QTableView* view = nullptr;
};

class BaselineDprsSide : public DprsBenchSide
{
public:
    ~BaselineDprsSide() override { close(); }

    QString name() const override { return QStringLiteral("baseline"); }

    void open(const DataSet& dataSet) override
    {
        close();
        mDataSet = dataSet;
        mWindow = new QWidget;
        auto* layout = new QVBoxLayout(mWindow);
        mTabs = new QTabWidget(mWindow);
        layout->addWidget(mTabs);
        const QStringList typeNames = dprsTypeNames();
        for (int type = 0; type < kTypes; ++type) {
            BaselineTable& table = mTables[type];
            table.columns = typeColumns().at(type).columns;
            table.ruleColumns = typeColumns().at(type).ruleColumns;
            table.document = readJsonFile(dataSet.dprsFile(typeNames.at(type)));
            const QJsonArray conditions = table.document.value(QLatin1String("conditions")).toArray();
            // The window is the model's parent, the model is the proxy's, and addTab takes over
            // the view, so deleting the window frees them all.
            table.model = new QStandardItemModel(conditions.size(), table.columns.size(), mWindow);
            table.model->setHorizontalHeaderLabels(table.columns);
            QHash<QString, int> rowOf;
            rowOf.reserve(conditions.size());
            table.conditionNames.reserve(conditions.size());
            int row = 0;
            for (const QJsonValue& value : conditions) {
                const QJsonObject condition = value.toObject();
                const QString name = condition.value(QLatin1String("name")).toString();
                table.conditionNames << name;
                rowOf.insert(name, row);
                for (const QJsonValue& termValue : condition.value(QLatin1String("terms")).toArray()) {
                    const QJsonObject term = termValue.toObject();
                    const int column = table.columns.indexOf(term.value(QLatin1String("name")).toString());
                    // This also drops unknown names: indexOf gives -1 for them, and ruleColumns is
                    // at least 1 for every type.
                    if (column >= table.ruleColumns)
                        table.model->setItem(row, column, new QStandardItem(valueText(term)));
                }
                ++row;
            }
            const QJsonArray rules = table.document.value(QLatin1String("tables"))
                                         .toObject()
                                         .value(QLatin1String("STANDARD"))
                                         .toArray();
            for (const QJsonValue& value : rules) {
                const QJsonObject rule = value.toObject();
                // Rules name their condition instead of giving its row; one that names an unknown
                // condition gets -1 and is skipped.
                const int ruleRow = rowOf.value(rule.value(QLatin1String("condition")).toString(), -1);
                const int column = table.columns.indexOf(rule.value(QLatin1String("name")).toString());
                // The first rule for a cell wins, later ones are ignored. store also changes the
                // first match, so the cell and the file speak of the same rule.
                if (ruleRow >= 0 && column >= 0 && column < table.ruleColumns && !table.model->item(ruleRow, column))
                    table.model->setItem(ruleRow, column, new QStandardItem(valueText(rule)));
            }
            table.proxy = new QSortFilterProxyModel(table.model);
            table.proxy->setSourceModel(table.model);
            // A committed value is sorted and filtered again at once, so that work is part of an
            // edit's time.
            table.proxy->setDynamicSortFilter(true);
            table.view = new QTableView;
            setUpBaselineView(table.view);
            table.view->horizontalHeader()->setCascadingSectionResizes(true);
            table.view->horizontalHeader()->setStretchLastSection(false);
            table.view->setModel(table.proxy);
            // Tabs are added in type order, which is what allows mTables to be indexed by the
            // current tab.
            mTabs->addTab(table.view, typeNames.at(type));
        }
        mWindow->resize(1280, 800);
        mWindow->show();
        // Only the first tab is fitted and painted here; the others wait until they are switched
        // to.
        fitBaselineColumns(current());
        paintNow(current()->viewport());
    }

    void close() override
    {
        // Edits not stored by now are dropped, not written.
        delete mWindow; // the models, proxies and views with it
        mWindow = nullptr;
        mTabs = nullptr;
        // Clears the pointers left dangling by the delete, along with the documents and pending
        // edits.
        for (BaselineTable& table : mTables)
            table = BaselineTable();
    }

    bool isOpen() const override { return mWindow != nullptr; }

    void load() override
    {
        BaselineTable& table = mTables[mTabs->currentIndex()];
        // Keeps the view from painting itself empty between the two setModel calls. The file is
        // not read again; only the view is attached anew.
        table.view->setUpdatesEnabled(false);
        table.view->setModel(nullptr);
        table.view->setModel(table.proxy);
        table.view->setUpdatesEnabled(true);
        fitBaselineColumns(table.view);
        paintNow(table.view->viewport());
    }

    void rows() override
    {
        current()->resizeRowsToContents();
        paintNow(current()->viewport());
    }

    void switchTab() override
    {
        for (int index : {kRestrictions, kComponents}) {
            // The table left is written when it holds edits.
            store(mTabs->currentIndex());
            // The index of the tab left had to be read before this line. With edits on Components
            // only, the first pass writes that file and the second finds nothing to store.
            mTabs->setCurrentIndex(index);
            fitBaselineColumns(current());
            paintNow(current()->viewport());
        }
    }

    void sort(const QString& column, int order) override
    {
        sortBaseline(mTables[mTabs->currentIndex()].proxy, columnOf(column), order);
        paintNow(current()->viewport());
    }

    void filter(const QString& column, const QString& text) override
    {
        filterBaseline(mTables[mTabs->currentIndex()].proxy, columnOf(column), text);
        paintNow(current()->viewport());
    }

    void edit() override
    {
        const bool odd = (mEdits++) % 2;
        setHeight(odd);
        BaselineTable& table = mTables[mTabs->currentIndex()];
        // "Shield" is a column of the Components table alone; on another tab columnOf gives -1 and
        // the index is invalid.
        const QModelIndex shield = table.proxy->index(table.proxy->rowCount() / 2, columnOf(QStringLiteral("Shield")));
        table.proxy->setData(shield, shieldValue(odd), Qt::EditRole);
        // The proxy row is mapped back to the model row, because conditionNames follows the file's
        // order and not the sorted one.
        table.pendingRules.insert(
            qMakePair(table.conditionNames.value(table.proxy->mapToSource(shield).row()), QStringLiteral("Shield")),
            shieldValue(odd));
        paintNow(current()->viewport());
    }

    void editOne() override
    {
        setHeight((mEdits++) % 2);
        paintNow(current()->viewport());
    }

    void save() override
    {
        // Goes through all the tables, but those without pending edits return at once: after edits
        // on Components, one file is written.
        for (int type = 0; type < kTypes; ++type)
            store(type);
        paintNow(current()->viewport());
    }

    void test() override {}

    int shownRows() const override { return mWindow ? mTables[mTabs->currentIndex()].proxy->rowCount() : 0; }

    QString cellText(int row, int column) const override
    {
        int type = 0;
        QString name;
        if (!mWindow || !columnAt(column, type, name))
            return QString();
        const BaselineTable& table = mTables[type];
        // Reads the model behind the proxy, so rows keep the file's order here as on our side.
        return table.model->data(table.model->index(row, table.columns.indexOf(name))).toString();
    }

private:
    QTableView* current() const { return mTables[mTabs->currentIndex()].view; }

    int columnOf(const QString& name) const { return mTables[mTabs->currentIndex()].columns.indexOf(name); }

    // "Height" of the shown table's middle row, as the cell editor would commit it.
    void setHeight(bool odd)
    {
        BaselineTable& table = mTables[mTabs->currentIndex()];
        const QModelIndex height = table.proxy->index(table.proxy->rowCount() / 2, columnOf(QStringLiteral("Height")));
        const QJsonObject term{{"name", "Height"}, {"type", 3}, {"op", "LE"}, {"value", heightValue(odd)}};
        // The cell takes only the display text, from which the term is not read back; the term
        // itself is therefore kept as pending.
        table.proxy->setData(height, valueText(term), Qt::EditRole);
        table.pendingTerms.insert(
            qMakePair(table.conditionNames.value(table.proxy->mapToSource(height).row()), QStringLiteral("Height")),
            term);
    }

    // Puts the table's edits into its document and writes it atomically; nothing without edits.
    void store(int type)
    {
        BaselineTable& table = mTables[type];
        if (table.pendingTerms.isEmpty() && table.pendingRules.isEmpty())
            return;
        // JSON arrays and objects are copies here: a changed term has to be put back into its
        // condition, that into the array, and the array into the document.
        QJsonArray conditions = table.document.value(QLatin1String("conditions")).toArray();
        for (auto it = table.pendingTerms.constBegin(); it != table.pendingTerms.constEnd(); ++it) {
            // The position in conditionNames is also the position in the "conditions" array, as
            // open filled both in one pass.
            const int row = table.conditionNames.indexOf(it.key().first);
            if (row < 0)
                continue;
            QJsonObject condition = conditions.at(row).toObject();
            QJsonArray terms = condition.value(QLatin1String("terms")).toArray();
            bool found = false;
            for (int t = 0; t < terms.size() && !found; ++t) {
                if (terms.at(t).toObject().value(QLatin1String("name")).toString() == it.key().second) {
                    terms.replace(t, it.value());
                    found = true;
                }
            }
            // A condition that had no such term yet gains it at the end of its list.
            if (!found)
                terms.append(it.value());
            condition.insert(QStringLiteral("terms"), terms);
            conditions.replace(row, condition);
        }
        QJsonObject tables = table.document.value(QLatin1String("tables")).toObject();
        QJsonArray rules = tables.value(QLatin1String("STANDARD")).toArray();
        for (auto it = table.pendingRules.constBegin(); it != table.pendingRules.constEnd(); ++it) {
            bool found = false;
            // Rules have no index by condition, so each pending one scans the array up to its
            // match, and the whole array when there is none.
            for (int i = 0; i < rules.size() && !found; ++i) {
                QJsonObject rule = rules.at(i).toObject();
                if (rule.value(QLatin1String("condition")).toString() == it.key().first
                    && rule.value(QLatin1String("name")).toString() == it.key().second) {
                    // Only the value is replaced; the rule's other fields stay as read.
                    rule.insert(QStringLiteral("value"), it.value());
                    rules.replace(i, rule);
                    found = true;
                }
            }
            if (!found)
                rules.append(QJsonObject{{"name", it.key().second}, {"condition", it.key().first}, {"type", 1},
                                         {"value", it.value()}});
        }
        tables.insert(QStringLiteral("STANDARD"), rules);
        table.document.insert(QStringLiteral("conditions"), conditions);
        table.document.insert(QStringLiteral("tables"), tables);
        // The document now holds the edits, so the next store returns early until something is
        // edited again, and later edits build on these.
        table.pendingTerms.clear();
        table.pendingRules.clear();

        const QString folder = mDataSet.root + QStringLiteral("/baseline-dprs");
        // Succeeds too when the folder exists, so repeated saves of a type write to the same file.
        QDir().mkpath(folder);
        writeJsonFile(folder + QLatin1Char('/') + dprsTypeNames().at(type) + QStringLiteral(".json"), table.document);
    }

    DataSet mDataSet;
    // Not reset by close, so the values go on alternating across fresh opens.
    int mEdits = 0;
    QWidget* mWindow = nullptr;
    QTabWidget* mTabs = nullptr;
    BaselineTable mTables[kTypes];
};

} // namespace

int DprsBenchSide::columnCount() const
{
    // 14 + 5 + 14 + 5 + 7 + 8 + 4 gives 57 columns, the same for both sides.
    int count = 0;
    for (const TypeColumns& type : typeColumns())
        count += type.columns.size();
    return count;
}

QString DprsBenchSide::columnName(int column) const
{
    int type = 0;
    QString name;
    // The type goes in front because names repeat: "Refdes" is a column of every table. A column
    // out of range gives an empty name.
    return columnAt(column, type, name) ? dprsTypeNames().at(type) + QLatin1Char(' ') + name : QString();
}

std::unique_ptr<DprsBenchSide> makeOurDprsSide()
{
    return std::make_unique<OurDprsSide>();
}

// The caller owns the side; its window does not exist until open.
std::unique_ptr<DprsBenchSide> makeBaselineDprsSide()
{
    return std::make_unique<BaselineDprsSide>();
}

} // namespace KVX4Bench

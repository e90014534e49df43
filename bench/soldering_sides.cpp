/*
 * Runs the same soldering-table operations on two sides behind one interface: the real soldering
 * editor, driven through its widgets and slots, and a plain Qt table per level. The baseline reads
 * the rule-set file once, fills three item models and shows each through its own sort and filter
 * proxy. Its edits, drags and added rows hit the same source row in the three models, so the
 * models must keep one common row order; sorting and filtering therefore touch only a proxy. On
 * both sides, edit and drag swing between two states by the parity of a counter, so repeated calls
 * keep changing something.
 */
#include "soldering_sides.h"
#include "baseline_support.h"
#include "our_editor.h"

#include <kvx4_datadef.h>
#include <kvx4_listfilter.h>
#include <solderingeditor.h>
#include <solderingmanager.h>

#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonObject>
#include <QMessageBox>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstdio>

namespace KVX4Bench {

namespace {

using namespace KVX4RuleTable;

// The order is a contract: columns 0 to 5 hold the fillet values, 6 the name, and 7 onwards the
// terms of the row. The baseline uses 6 and 7 as plain numbers, and columnCount() in the header
// returns the length of this list, 19.
const QStringList& solderingColumns()
{
    static const QStringList columns{"Toe",    "Heel",    "Side",        "Periphery", "Outer",     "Inner",
                                     "Name",   "LeadType", "ExtLeadForm", "FlatLug",   "#Leads",    "SubType",
                                     "Length", "Width",    "Height",      "Pitch",     "LeadFormation",
                                     "PackageType", "PullBack"};
    return columns;
}

// Indexed by level number, 0 to 2. The same strings are the keys of the "tables" object that the
// baseline reads and writes.
const QStringList kLevels{"LevelA", "LevelB", "LevelC"};
// The choice columns a lead-type change empties.
const QStringList kDependent{"ExtLeadForm", "FlatLug", "SubType", "LeadFormation", "PackageType", "PullBack"};

// Presses Ok in the delete question while it lives.
class DeleteAnswerer
{
public:
    // A modal message box blocks its caller in a nested event loop, and a timer started beforehand
    // still fires in that loop. That is how the click arrives while the caller waits.
    DeleteAnswerer()
    {
        QObject::connect(&mTimer, &QTimer::timeout, [] {
            // Before the box is up the active modal widget is null or some other widget; the cast
            // then gives null and the tick does nothing.
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                if (QAbstractButton* ok = box->button(QMessageBox::Ok))
                    ok->click();
            }
        });
        // An interval of 0 fires on each pass of the event loop, so the box is answered with next
        // to no waiting added to the measurement.
        mTimer.start(0);
    }

private:
    QTimer mTimer;
};

// ---- ours

class OurSolderingSide : public OurSideBase<SolderingEditor, SolderingBenchSide>
{
public:
    OurSolderingSide() : OurSideBase(KVX4DataDef::SaveSoldering, KVX4DataDef::SolderingRules) {}

    void load() override
    {
        // Level C comes first because choosing Level A while it is already current would switch
        // nothing. Each switch is painted on its own, and the side ends at Level A, as it was
        // after open.
        mHost.editor()->tabWidget()->setCurrentIndex(LevelC);
        paint();
        mHost.editor()->tabWidget()->setCurrentIndex(LevelA);
        paint();
    }

    // The names are turned into column numbers here; indexOf gives -1 for a name that is not in
    // solderingColumns().
    void sort(const QString& column, int order) override { sortColumn(solderingColumns().indexOf(column), order); }

    // The column is ignored, since the strip knows lead types only. A clearing call brings an
    // empty text, so the button to release is found by the remembered one: filter with "G" presses
    // G, and a later empty text presses G again. Clear one filter before setting another, as a
    // single text is remembered.
    void filter(const QString&, const QString& text) override
    {
        // The strip's button of the lead type, pressed to filter and pressed again to clear.
        for (QToolButton* button : mHost.editor()->listFilter()->buttons()) {
            if (ListFilterForFilterableTable::buttonKey(button->text()) == (text.isEmpty() ? mFiltered : text)) {
                button->click();
                break;
            }
        }
        mFiltered = text;
        paint();
    }

    void edit() override
    {
        // The middle row is counted in the proxy, so it is the middle of what is shown, whatever
        // the sort or filter.
        RuleTableSortFilterProxyModel* proxy = mHost.editor()->getProxyTableModel(mHost.dataSet().supplier);
        auto* model = qobject_cast<RuleTableModel*>(proxy->sourceModel());
        const int row = proxy->rowCount() / 2;
        // The first call writes "0.01" and "G", the second "0.012" and "J", and so on in turn.
        // These are the inch values of the baseline's "10.0 mil" and "12.0 mil", so both sides
        // make the same change.
        const bool odd = (mEdits++) % 2;
        proxy->setTermDataAt(proxy->index(row, SolderingManager::ToeColumn), odd ? "0.012" : "0.01", BrimelGenerics::VAL,
                             Qt::EditRole);
        // What the delegate does for a new lead type: the row's choices emptied, then the lead type, both
        // at the source row.
        const QModelIndex leadType = proxy->mapToSource(proxy->index(row, SolderingManager::LeadTypeColumn));
        model->resetDependentCells(leadType);
        model->setStringData(leadType, odd ? "J" : "G", Qt::EditRole);
        paint();
    }

    void drag() override
    {
        // Level A is moved whatever level is shown.
        RuleTableView* levelA = mHost.editor()->getRuleTableView("LevelA");
        const int middle = levelA->model()->rowCount() / 2;
        const bool back = (mDrags++) % 2;
        // moveSection takes visual positions. With 36 rows the first call moves 18 to 0 and the
        // next moves 0 to 18, which restores the order.
        levelA->verticalHeader()->moveSection(back ? 0 : middle, back ? middle : 0);
        paint();
    }

    void addAndDelete() override
    {
        RuleTableView* shown = view();
        const int middle = shown->model()->rowCount() / 2;
        shown->selectRow(middle);
        shown->newAppletClickedSlot();
        // The new row is expected right below the selected one, so middle + 1 is the row to
        // delete, and the table ends with the rows it began with.
        shown->selectRow(middle + 1);
        {
            // Must exist before the slot runs, because the slot does not return until its question
            // is answered. The narrow scope stops the timer right after, so that no later message
            // box is pressed.
            const DeleteAnswerer answerer;
            shown->deleteAppletClickedSlot();
        }
        paint();
    }

private:
    // Lead type of the last filter call, empty when nothing is filtered.
    QString mFiltered;
    int mDrags = 0;
};

// ---- baseline

// Lengths in mil with one decimal, percentages as stored.
QString plainValueText(int type, const QString& value)
{
    // Types other than 2 and 3 pass through untouched. For type 3, "0.01,0.012" becomes "10.0 mil;
    // 12.0 mil"; for type 2, "8,10" becomes "8; 10".
    if (type != 2 && type != 3)
        return value;
    QStringList numbers;
    for (const QString& part : value.split(QLatin1Char(','), Qt::SkipEmptyParts))
        numbers << (type == 3 ? QString::number(part.toDouble() * 1000.0, 'f', 1) + QStringLiteral(" mil")
                              : QString::number(part.toDouble(), 'g', 6));
    return numbers.join(QStringLiteral("; "));
}

// mWindow owns the tabs, views and models, and each proxy belongs to its model, so deleting the
// window frees the lot. The other pointers are not reset by that: use them only while mWindow is
// set.
class BaselineSolderingSide : public SolderingBenchSide
{
public:
    ~BaselineSolderingSide() override { close(); }

    QString name() const override { return QStringLiteral("baseline"); }

    void open(const DataSet& dataSet) override
    {
        // Drops an earlier window, so that open may be called again without leaking it.
        close();
        mDataSet = dataSet;
        const QJsonObject document = readJsonFile(dataSet.solderingFile());
        // Kept only so that save can write both objects back unchanged.
        mTerms = document.value(QLatin1String("terms")).toObject();
        mRuleTerms = document.value(QLatin1String("ruleTerms")).toObject();
        const QJsonArray conditions = document.value(QLatin1String("conditions")).toArray();
        const QJsonObject tables = document.value(QLatin1String("tables")).toObject();
        const QStringList& columns = solderingColumns();

        mWindow = new QWidget;
        auto* layout = new QVBoxLayout(mWindow);
        mTabs = new QTabWidget(mWindow);
        layout->addWidget(mTabs);
        for (int level = 0; level < 3; ++level) {
            // Condition name to column name to text, gathered first so that filling a row needs a
            // lookup and not a search through the whole table. If a condition has two rules of one
            // name, the later one wins.
            QHash<QString, QHash<QString, QString>> rules;
            for (const QJsonValue& value : tables.value(kLevels[level]).toArray()) {
                const QJsonObject rule = value.toObject();
                rules[rule.value(QLatin1String("condition")).toString()].insert(
                    rule.value(QLatin1String("name")).toString(),
                    plainValueText(rule.value(QLatin1String("type")).toInt(), rule.value(QLatin1String("value")).toString()));
            }
            auto* model = new QStandardItemModel(conditions.size(), columns.size(), mWindow);
            model->setHorizontalHeaderLabels(columns);
            int row = 0;
            for (const QJsonValue& value : conditions) {
                const QJsonObject condition = value.toObject();
                const QString name = condition.value(QLatin1String("name")).toString();
                const QHash<QString, QString> rowRules = rules.value(name);
                // A rule that is absent gives an empty string, so the cell still gets its item.
                for (int column = 0; column < 6; ++column)
                    model->setItem(row, column, new QStandardItem(rowRules.value(columns.at(column))));
                model->setItem(row, 6, new QStandardItem(name));
                QHash<int, QString> termTexts;
                for (const QJsonValue& termValue : condition.value(QLatin1String("terms")).toArray()) {
                    const QJsonObject term = termValue.toObject();
                    // indexOf gives -1 for a term without a column. The test for more than 6 drops
                    // those, and also keeps terms out of the fillet and name columns.
                    const int column = columns.indexOf(term.value(QLatin1String("name")).toString());
                    if (column > 6)
                        termTexts.insert(column, plainValueText(term.value(QLatin1String("type")).toInt(),
                                                           term.value(QLatin1String("value")).toString()));
                }
                // Every cell has an item, so that edits and moves find one.
                for (int column = 7; column < columns.size(); ++column)
                    model->setItem(row, column, new QStandardItem(termTexts.value(column)));
                ++row;
            }
            auto* proxy = new QSortFilterProxyModel(model);
            proxy->setSourceModel(model);
            // The proxy sorts and filters again as soon as a cell changes, so edits carry that
            // cost too.
            proxy->setDynamicSortFilter(true);
            auto* view = new QTableView;
            setUpBaselineView(view);
            view->setModel(proxy);
            mTabs->addTab(view, QStringLiteral("Level %1").arg(QChar('A' + level)));
            mModels[level] = model;
            mProxies[level] = proxy;
            mViews[level] = view;
        }
        mWindow->resize(1280, 800);
        mWindow->show();
        // Only the first tab is visible yet; load fits the columns of the levels it shows.
        fitBaselineColumns(mViews[0]);
        paintNow(mViews[0]->viewport());
    }

    void close() override
    {
        delete mWindow;
        // The null pointer is what isOpen, shownRows and cellText go by.
        mWindow = nullptr;
    }

    bool isOpen() const override { return mWindow != nullptr; }

    void load() override
    {
        // C, then A, as on the other side.
        for (int level : {2, 0}) {
            mTabs->setCurrentIndex(level);
            fitBaselineColumns(mViews[level]);
            paintNow(mViews[level]->viewport());
        }
    }

    void rows() override
    {
        QTableView* view = current();
        view->resizeRowsToContents();
        paintNow(view->viewport());
    }

    void sort(const QString& column, int order) override
    {
        // Only the proxy of the shown level is sorted. Sorting the models themselves would break
        // the common row order that edit and save count on.
        sortBaseline(mProxies[mTabs->currentIndex()], solderingColumns().indexOf(column), order);
        paintNow(current()->viewport());
    }

    void filter(const QString& column, const QString& text) override
    {
        filterBaseline(mProxies[mTabs->currentIndex()], solderingColumns().indexOf(column), text);
        paintNow(current()->viewport());
    }

    void edit() override
    {
        const int level = mTabs->currentIndex();
        // The middle shown row is mapped to its source row, which means the same condition in the
        // three models. At least one row must be shown, or there is no valid row to edit.
        const int row = mProxies[level]->mapToSource(mProxies[level]->index(mProxies[level]->rowCount() / 2, 0)).row();
        const bool odd = (mEdits++) % 2;
        // Toe belongs to one level and changes in the shown model alone, while the lead type and
        // its dependent cells belong to the row and change at every level below.
        mModels[level]->item(row, 0)->setText(odd ? "12.0 mil" : "10.0 mil");
        for (QStandardItemModel* model : mModels) {
            for (const QString& dependent : kDependent)
                model->item(row, solderingColumns().indexOf(dependent))->setText(QString());
            model->item(row, solderingColumns().indexOf("LeadType"))->setText(odd ? "J" : "G");
        }
        paintNow(current()->viewport());
    }

    void drag() override
    {
        const int middle = mModels[0]->rowCount() / 2;
        const bool back = (mDrags++) % 2;
        for (QStandardItemModel* model : mModels) {
            // takeRow hands the items over to the list and insertRow gives them back to the model.
            // With 36 rows, row 18 goes to 0, and on the next call row 0 goes back to 18.
            const QList<QStandardItem*> taken = model->takeRow(back ? 0 : middle);
            model->insertRow(back ? middle : 0, taken);
        }
        paintNow(current()->viewport());
    }

    void addAndDelete() override
    {
        const int middle = mModels[0]->rowCount() / 2;
        for (QStandardItemModel* model : mModels) {
            QList<QStandardItem*> copy;
            // An item can sit in one model cell only, so the copy is made of clones.
            for (int column = 0; column < model->columnCount(); ++column)
                copy << model->item(middle, column)->clone();
            copy[6]->setText(copy[6]->text() + QStringLiteral("-copy"));
            model->insertRow(middle + 1, copy);
        }
        // Painted between the two steps, so that adding and deleting each cost a repaint.
        paintNow(current()->viewport());
        for (QStandardItemModel* model : mModels)
            model->removeRow(middle + 1);
        paintNow(current()->viewport());
    }

    void save() override
    {
        // The rows and the three levels' fillets written back as a rule-set document.
        const QStringList& columns = solderingColumns();
        QJsonArray conditions;
        // Names and terms are the same at the three levels, so the Level A model serves for the
        // conditions. Its source order sets the priority, from 1 up, whatever the view is sorted
        // by.
        QStandardItemModel* rowsModel = mModels[0];
        for (int row = 0; row < rowsModel->rowCount(); ++row) {
            QJsonArray terms;
            for (int column = 7; column < columns.size(); ++column) {
                const QString text = rowsModel->item(row, column)->text();
                if (!text.isEmpty())
                    terms.append(QJsonObject{{"name", columns.at(column)}, {"op", "EQ"}, {"value", text}});
            }
            conditions.append(QJsonObject{{"name", rowsModel->item(row, 6)->text()}, {"priority", row + 1},
                                          {"editable", true}, {"terms", terms}});
        }
        QJsonObject tables;
        for (int level = 0; level < 3; ++level) {
            QJsonArray rules;
            for (int row = 0; row < mModels[level]->rowCount(); ++row) {
                for (int column = 0; column < 6; ++column) {
                    // The text goes out as displayed, for example "10.0 mil"; empty cells produce
                    // no rule.
                    const QString text = mModels[level]->item(row, column)->text();
                    if (!text.isEmpty())
                        rules.append(QJsonObject{{"name", columns.at(column)},
                                                 {"condition", mModels[level]->item(row, 6)->text()},
                                                 {"value", text}});
                }
            }
            tables.insert(kLevels[level], rules);
        }
        const QJsonObject document{{"format", "kvx4-ruleset"}, {"version", 1}, {"terms", mTerms},
                                   {"ruleTerms", mRuleTerms}, {"conditions", conditions}, {"tables", tables}};
        writeJsonFile(mDataSet.root + QStringLiteral("/baseline-soldering.json"), document);
        paintNow(current()->viewport());
    }

    // Counts after filtering, at the shown level.
    int shownRows() const override { return mWindow ? mProxies[mTabs->currentIndex()]->rowCount() : 0; }

    // Row and column are those of the Level A model, untouched by sorting or filtering. A closed
    // window or a position out of range gives an empty string.
    QString cellText(int row, int column) const override
    {
        QStandardItem* item = mWindow ? mModels[0]->item(row, column) : nullptr;
        return item ? item->text() : QString();
    }

private:
    QTableView* current() const { return mViews[mTabs->currentIndex()]; }

    DataSet mDataSet;
    QJsonObject mTerms;
    QJsonObject mRuleTerms;
    int mEdits = 0;
    int mDrags = 0;
    QWidget* mWindow = nullptr;
    QTabWidget* mTabs = nullptr;
    QStandardItemModel* mModels[3] = {nullptr, nullptr, nullptr};
    QSortFilterProxyModel* mProxies[3] = {nullptr, nullptr, nullptr};
    QTableView* mViews[3] = {nullptr, nullptr, nullptr};
};

} // namespace

std::unique_ptr<SolderingBenchSide> makeOurSolderingSide()
{
    return std::make_unique<OurSolderingSide>();
}

std::unique_ptr<SolderingBenchSide> makeBaselineSolderingSide()
{
    return std::make_unique<BaselineSolderingSide>();
}

} // namespace KVX4Bench

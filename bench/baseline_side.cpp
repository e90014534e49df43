/*
 * Drives a stock Qt model, proxy and table view through the benchmark's operations on a supplier's
 * classification rows. open reads the JSON into mDocument, flattens it into display texts in the
 * model and ends with load, which attaches the proxy to the view. edit writes display texts
 * through the proxy and keeps the raw values in mPending; save merges those into mDocument and
 * writes the result. Sorting and filtering change proxy rows, while mConditionNames and cellText
 * go by source row. load, rows, sort, filter and edit need an open side, as they use pointers that
 * close sets to null.
 */
#include "baseline_side.h"
#include "baseline_support.h"

#include <QDir>
#include <QHeaderView>
#include <QJsonArray>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <QWidget>

namespace KVX4Bench {

BaselineSide::BaselineSide()
    : mColumns(classificationColumns())
{
}

BaselineSide::~BaselineSide()
{
    close();
}

int BaselineSide::columnOf(const QString& name) const
{
    // An unknown name gives -1, and the callers pass that on: open skips such a term,
    // QSortFilterProxyModel takes sort column -1 as source order and filter key column -1 as a
    // match against all columns.
    return mColumns.indexOf(name);
}

void BaselineSide::open(const DataSet& dataSet)
{
    // Opening twice would otherwise leak the old window and model, and edits of the old data set
    // would stay in mPending.
    close();
    mDataSet = dataSet;
    mDocument = readJsonFile(dataSet.classificationFile());
    const QJsonObject descriptions =
        readJsonFile(dataSet.packageTypesFile()).value(QLatin1String("descriptions")).toObject();

    // Rule values of the table "STANDARD" by condition.
    QHash<QString, QHash<QString, QString>> rules;
    const QJsonArray standard =
        mDocument.value(QLatin1String("tables")).toObject().value(QLatin1String("STANDARD")).toArray();
    for (const QJsonValue& value : standard) {
        const QJsonObject rule = value.toObject();
        // Grouped by condition first, so that the row loop finds a condition's rules by hash
        // instead of scanning the table for every row. A repeated rule name keeps its last value.
        rules[rule.value(QLatin1String("condition")).toString()].insert(rule.value(QLatin1String("name")).toString(),
                                                                       rule.value(QLatin1String("value")).toString());
    }

    const QJsonArray conditions = mDocument.value(QLatin1String("conditions")).toArray();
    mModel = new QStandardItemModel(conditions.size(), mColumns.size());
    mModel->setHorizontalHeaderLabels(mColumns);
    mConditionNames.clear();
    mConditionNames.reserve(conditions.size());
    const int jedec = columnOf(QStringLiteral("JEDEC"));
    int row = 0;
    for (const QJsonValue& value : conditions) {
        const QJsonObject condition = value.toObject();
        const QString name = condition.value(QLatin1String("name")).toString();
        mConditionNames << name;
        const QHash<QString, QString> rowRules = rules.value(name);
        // Columns 0 to 2 are filled by number and so depend on the order in
        // classificationColumns(). A condition without rules or description gets empty texts here.
        mModel->setItem(row, 0, new QStandardItem(rowRules.value(QStringLiteral("Alias"))));
        mModel->setItem(row, 1, new QStandardItem(descriptions.value(name).toString()));
        mModel->setItem(row, 2, new QStandardItem(rowRules.value(QStringLiteral("SYMMETRICAL"))));
        for (const QJsonValue& termValue : condition.value(QLatin1String("terms")).toArray()) {
            const QJsonObject term = termValue.toObject();
            const QString termName = term.value(QLatin1String("name")).toString();
            // BaseType is shown under JEDEC, with its raw value instead of valueText. Other terms
            // go to the column of their own name, and a term without a column is left out of the
            // table but stays in mDocument.
            const int column = termName == QLatin1String("BaseType") ? jedec : columnOf(termName);
            if (column < 0)
                continue;
            const QString text =
                column == jedec ? term.value(QLatin1String("value")).toString() : valueText(term);
            // The model owns the item. setItem deletes an item already in that cell, so the last
            // of several terms with one name is shown.
            mModel->setItem(row, column, new QStandardItem(text));
        }
        ++row;
    }

    mProxy = new QSortFilterProxyModel(mModel);
    mProxy->setSourceModel(mModel);
    // An edit is sorted and filtered again at once, so that cost is part of the edit.
    mProxy->setDynamicSortFilter(true);

    mWindow = new QWidget;
    auto* layout = new QVBoxLayout(mWindow);
    mView = new QTableView(mWindow);
    layout->addWidget(mView);
    setUpBaselineView(mView);
    mView->setAutoScroll(true);
    mView->setAutoFillBackground(true);
    mView->horizontalHeader()->setCascadingSectionResizes(true);
    mView->horizontalHeader()->setStretchLastSection(false);
    mView->verticalHeader()->setStretchLastSection(false);
    mView->setDragDropOverwriteMode(false);
    mWindow->resize(1280, 800);
    // Shown before load, because the column limit in fitBaselineColumns comes from the viewport's
    // width, which the layout has to set first.
    mWindow->show();
    load();
}

void BaselineSide::close()
{
    // The view lets go of the proxy and dies with its window before the model is deleted, so it
    // never sees its model destroyed. With null pointers every step does nothing, so a second
    // close, or one from the destructor, is harmless. Unsaved edits are dropped.
    if (mView)
        mView->setModel(nullptr);
    delete mWindow;
    mWindow = nullptr;
    mView = nullptr;
    delete mModel; // also the proxy, its child
    mModel = nullptr;
    mProxy = nullptr;
    mPending.clear();
}

void BaselineSide::load()
{
    mView->setUpdatesEnabled(false);
    // QTableView ignores a model it already has, so without the null model in between a repeated
    // load would do no work. The standard model keeps its contents; the files are not read again.
    mView->setModel(nullptr);
    mView->setModel(mProxy);
    mView->setSelectionBehavior(QAbstractItemView::SelectRows);
    mView->setSelectionMode(QAbstractItemView::SingleSelection);
    fitBaselineColumns(mView, 25);
    mView->setUpdatesEnabled(true);
    paintNow(mView->viewport());
}

void BaselineSide::rows()
{
    mView->setUpdatesEnabled(false);
    // Word wrap makes the heights depend on the column widths that load has fitted. Updates are
    // off meanwhile, so that painting happens once, at the end.
    mView->resizeRowsToContents();
    mView->setUpdatesEnabled(true);
    mView->update();
    paintNow(mView->viewport());
}

void BaselineSide::sort(const QString& column, int order)
{
    sortBaseline(mProxy, columnOf(column), order);
    paintNow(mView->viewport());
}

void BaselineSide::filter(const QString& column, const QString& text)
{
    filterBaseline(mProxy, columnOf(column), text);
    paintNow(mView->viewport());
}

void BaselineSide::edit()
{
    const int row = mProxy->rowCount() / 2;
    const QModelIndex length = mProxy->index(row, columnOf(QStringLiteral("Length")));
    const QModelIndex symmetrical = mProxy->index(row, columnOf(QStringLiteral("SYMMETRICAL")));
    // The row found is a proxy row, but the names are stored by source row, hence the mapping.
    // Under a sort, the middle proxy row may be any source row.
    const QString condition = mConditionNames.value(mProxy->mapToSource(length).row());
    // mEdits outlives close, so the alternation goes on after a new open. The first call writes
    // 0.1,0.2 and Yes, shown as 100 to 200 mil, the second 0.15,0.25 and No, the third the first
    // pair again.
    const bool odd = (mEdits++) % 2;
    const QString value = odd ? QStringLiteral("0.15,0.25") : QStringLiteral("0.1,0.2");
    QJsonObject term{{"name", "Length"}, {"type", 3}, {"op", "CC"}, {"value", value}};
    mProxy->setData(length, valueText(term), Qt::EditRole);
    // The cell holds the formatted text, which is not what the file stores, so the raw value is
    // kept for save. Editing the same cell again replaces its entry.
    mPending.insert(qMakePair(condition, QStringLiteral("Length")), value);
    const QString yesNo = odd ? QStringLiteral("No") : QStringLiteral("Yes");
    mProxy->setData(symmetrical, yesNo, Qt::EditRole);
    mPending.insert(qMakePair(condition, QStringLiteral("SYMMETRICAL")), yesNo);
    paintNow(mView->viewport());
}

void BaselineSide::save()
{
    // Put the edited values into the document, then write it atomically.
    QJsonArray conditions = mDocument.value(QLatin1String("conditions")).toArray();
    // Qt's JSON getters return copies. Each changed object therefore has to be put back into its
    // array, and the arrays into the document, or the change is lost.
    QJsonObject tables = mDocument.value(QLatin1String("tables")).toObject();
    QJsonArray standard = tables.value(QLatin1String("STANDARD")).toArray();
    for (auto it = mPending.constBegin(); it != mPending.constEnd(); ++it) {
        const QString& condition = it.key().first;
        const QString& name = it.key().second;
        // SYMMETRICAL is a rule in the STANDARD table, found by condition and name together. Other
        // names are terms inside the condition object and are handled below.
        if (name == QLatin1String("SYMMETRICAL")) {
            for (int i = 0; i < standard.size(); ++i) {
                QJsonObject rule = standard.at(i).toObject();
                if (rule.value(QLatin1String("condition")).toString() == condition
                    && rule.value(QLatin1String("name")).toString() == name) {
                    rule.insert(QStringLiteral("value"), it.value());
                    standard.replace(i, rule);
                    break;
                }
            }
            continue;
        }
        for (int i = 0; i < conditions.size(); ++i) {
            QJsonObject object = conditions.at(i).toObject();
            if (object.value(QLatin1String("name")).toString() != condition)
                continue;
            QJsonArray terms = object.value(QLatin1String("terms")).toArray();
            bool found = false;
            for (int t = 0; t < terms.size() && !found; ++t) {
                QJsonObject term = terms.at(t).toObject();
                if (term.value(QLatin1String("name")).toString() == name) {
                    // The edited values are closed intervals, so the operation is set along with
                    // the value; an older operation such as GT would give the pair another
                    // meaning.
                    term.insert(QStringLiteral("op"), QStringLiteral("CC"));
                    term.insert(QStringLiteral("value"), it.value());
                    terms.replace(t, term);
                    found = true;
                }
            }
            // A condition that had no such term gets a new one, of type 3 like the term that edit
            // formats for display.
            if (!found)
                terms.append(QJsonObject{{"name", name}, {"type", 3}, {"op", "CC"}, {"value", it.value()}});
            object.insert(QStringLiteral("terms"), terms);
            conditions.replace(i, object);
            break;
        }
    }
    tables.insert(QStringLiteral("STANDARD"), standard);
    mDocument.insert(QStringLiteral("conditions"), conditions);
    mDocument.insert(QStringLiteral("tables"), tables);
    mPending.clear();

    // Written to a folder of its own, so the supplier's file stays as generated and the next open
    // starts from the unedited values.
    const QString folder = mDataSet.root + QStringLiteral("/baseline");
    QDir().mkpath(folder);
    writeJsonFile(folder + QStringLiteral("/classification.json"), mDocument);
}

int BaselineSide::shownRows() const
{
    // Counts the rows that pass the filter; 0 when closed.
    return mProxy ? mProxy->rowCount() : 0;
}

QString BaselineSide::cellText(int row, int column) const
{
    // Read from the source model, so a sort or filter does not shift the rows. A cell without an
    // item, or an index out of range, gives an empty text.
    return mModel ? mModel->data(mModel->index(row, column)).toString() : QString();
}

} // namespace KVX4Bench

/*
 * Shows the service's last test run in a single table that takes one of two forms. showLastResults
 * is the way in: it checks which kind of rules ran, fills the classification form itself and
 * passes the DPRS kinds on to showDprsResults. The page keeps only the supplier and rule it was
 * given, and the results are fetched from the service each time, so setUnits can rebuild the
 * table. The run button does no work here; it just emits runTestRequested.
 */
#include "resultspage.h"

#include "tablehelpers.h"

#include <brimel_generics.h>
#include <datadef_database.h>
#include <datadef_design.h>
#include <singletone_manager.h>

#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

using namespace DemoTables;

namespace {

// Columns of the classification form, in the order of the headings in showLastResults; the DPRS
// form has its own enum.
enum Column { Component, Condition, PackageType, Family, Title, ColumnCount };

// Searches the result's name and value pairs in order: the first match wins, and a name that is
// not there gives an empty string.
QString ruleValue(const KVX4DataDef::TestResult& result, const QString& name)
{
    for (const auto& value : result.ruleValues)
        if (value.first == name)
            return value.second;
    return QString();
}

} // namespace

ResultsPage::ResultsPage(KVX4DataDef::SingleToneManager* service, QWidget* parent)
    : PageFrame(tr("Test results"), parent)
    , mService(service)
    , mRunButton(new QPushButton(QIcon(":/Resources/Resources/test_constraint.png"), tr("Run Test"), this))
    , mSummary(new QLabel(this))
    , mTable(new QTableWidget(this))
{
    mRunButton->setObjectName("runTestButton");
    mRunButton->setToolTip(tr("Classify the design's components with the supplier's rules, as the "
                              "classification editor's Test button does"));
    mSummary->setObjectName("resultsSummary");
    mSummary->setWordWrap(true);
    mTable->setObjectName("resultsTable");
    mTable->setIconSize(QSize(28, 28));
    mTable->verticalHeader()->setDefaultSectionSize(32);

    auto* bar = new QWidget(this);
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(0, 0, 0, 0);
    barLayout->addWidget(mSummary, 1);
    barLayout->addWidget(mRunButton);
    // Stretch 0 keeps the bar at its own height, so the table added next takes the rest.
    addContent(bar, 0);
    addContent(mTable);
    connect(mRunButton, &QPushButton::clicked, this, &ResultsPage::runTestRequested);
    // Sets up the headings and the text shown before a test has been run.
    showLastResults(QString());
}

// Only the DPRS form shows lengths, so the classification form is not rebuilt. The new units are
// stored in either case and apply to the next results.
void ResultsPage::setUnits(gen_units_enum units)
{
    mUnits = units;
    if (mService && mService->lastTestKind() >= KVX4DataDef::ComponentRules
        && mService->lastTestKind() <= KVX4DataDef::LabelRules && mTable->rowCount() > 0)
        showLastResults(mShownSupplier, mShownRule);
}

void ResultsPage::showLastResults(const QString& supplier, const QString& highlightedRule)
{
    // Remembered for setUnits, which passes these same two members back in; the assignments then
    // change nothing.
    mShownSupplier = supplier;
    mShownRule = highlightedRule;
    // Every kind whose value lies from ComponentRules to LabelRules counts as DPRS, so this check
    // and the one in setUnits depend on the order of that enum.
    if (mService && mService->lastTestKind() >= KVX4DataDef::ComponentRules
        && mService->lastTestKind() <= KVX4DataDef::LabelRules) {
        showDprsResults(supplier, highlightedRule);
        return;
    }
    mTable->setSortingEnabled(false);
    mTable->clear();
    mTable->setRowCount(0);
    setUpTable(mTable, {tr("Component"), tr("Matched condition"), tr("Package type"), tr("Family"), tr("Title")});

    // A missing service and a run of some other kind both end here, with an empty table and a hint
    // on how to start a test.
    if (!mService || mService->lastTestKind() != KVX4DataDef::ClassificationRules) {
        setSubtitle(tr("Each component of the design with the classification rule that matched it."));
        mSummary->setText(tr("No classification test has been run yet. Press Test on the Classification "
                             "page, or Run Test here."));
        enableSorting(mTable);
        mTable->resizeColumnsToContents();
        return;
    }

    const QList<KVX4DataDef::TestResult>& results = mService->lastTestResults();
    int matched = 0;
    for (const KVX4DataDef::TestResult& result : results) {
        const int row = mTable->rowCount();
        mTable->insertRow(row);
        mTable->setItem(row, Component, textItem(result.item));
        // An empty condition is how a result says that no rule matched. Such a row gets its first
        // two cells only and is left out of the matched count.
        if (result.condition.isEmpty()) {
            auto* none = textItem(tr("no rule matched"));
            none->setForeground(QColor(192, 57, 43));
            QFont font = none->font();
            font.setItalic(true);
            none->setFont(font);
            mTable->setItem(row, Condition, none);
            continue;
        }
        ++matched;
        mTable->setItem(row, Condition, textItem(result.condition));
        auto* packageType = textItem(ruleValue(result, "Alias"));
        QFont bold = packageType->font();
        bold.setBold(true);
        packageType->setFont(bold);
        mTable->setItem(row, PackageType, packageType);
        // The code selects both the translated family name and the picture; an empty code leaves
        // the cell blank.
        const QString code = ruleValue(result, "BaseType");
        auto* family = textItem(code.isEmpty() ? QString() : mService->languageDisplayName("ctype_", code));
        const QString picture = QStringLiteral(":/Resources/Resources/ctypes/%1.jpg").arg(code);
        if (!code.isEmpty() && QFileInfo::exists(picture))
            family->setIcon(QIcon(picture));
        mTable->setItem(row, Family, family);
        const QString title = mService->getPackageTypeDescription(result.condition);
        // When the description merely repeats the condition, the cell stays empty, as the
        // condition already has its own column.
        auto* titleItem = textItem(title == result.condition ? QString() : title);
        titleItem->setToolTip(titleItem->text());
        mTable->setItem(row, Title, titleItem);
    }
    setSubtitle(tr("Classification of design %1 with the rules of %2.").arg(mService->lastTestDesign(), supplier));
    // With 10 results of which 7 matched, this reads 7 of 10 classified and 3 without a rule.
    mSummary->setText(tr("%1 of %2 components classified; %3 matched no rule.")
                          .arg(matched)
                          .arg(results.size())
                          .arg(results.size() - matched));
    enableSorting(mTable);
    mTable->resizeColumnsToContents();
}

// Uses the service without a null check and expects a DPRS kind; showLastResults has tested both
// before calling.
void ResultsPage::showDprsResults(const QString& supplier, const QString& highlightedRule)
{
    enum DprsColumn { Item, Kind, Rule, Values };
    const KVX4DataDef::RuleType type = mService->lastTestKind();
    const QString typeName = KVX4DataDef::Database::dprsType2Name(type);
    mTable->setSortingEnabled(false);
    mTable->clear();
    mTable->setRowCount(0);
    setUpTable(mTable, {tr("Item"), tr("Kind"), tr("Matched rule"), tr("Rule values")});

    // The design's items of the kind the rules look at, by name.
    QMap<QString, QString> kinds;
    QString error;
    // The design is read again because a result names its item but not the item's kind. If the
    // read fails, the Kind cells stay blank and the total falls back to the number of results.
    const std::unique_ptr<KVX4DataDef::Design> design = KVX4DataDef::Design::read(
        mService->getDataRoot() + QStringLiteral("/designs/") + mService->lastTestDesign() + QStringLiteral(".json"),
        &error);
    if (design) {
        for (const KVX4DataDef::DesignItem& item : design->items)
            kinds.insert(item.name, item.kind);
    }
    const QList<KVX4DataDef::TestResult>& results = mService->lastTestResults();
    // The first result's kind stands for the whole run, and the total counts the design's items of
    // that kind. Without results the kind is empty and nothing is counted.
    const QString kind = results.isEmpty() ? QString() : kinds.value(results.first().item);
    int items = 0;
    if (design) {
        for (const KVX4DataDef::DesignItem& item : design->items)
            items += !kind.isEmpty() && item.kind == kind;
    }
    // May be null, in which case the values below appear as the rules hold them, without
    // conversion.
    const BrimelGenerics::LeadRulesSet* rules = mService->getDprsRuleSet(type, supplier);

    for (const KVX4DataDef::TestResult& result : results) {
        const int row = mTable->rowCount();
        mTable->insertRow(row);
        mTable->setItem(row, Item, textItem(result.item));
        mTable->setItem(row, Kind, textItem(kinds.value(result.item)));
        auto* rule = textItem(result.condition);
        QFont bold = rule->font();
        bold.setBold(true);
        rule->setFont(bold);
        mTable->setItem(row, Rule, rule);
        QStringList values;
        for (const auto& value : result.ruleValues) {
            const BrimelGenerics::TermDefinition* definition = rules ? rules->getLeadRuleTermDefinition(value.first) : nullptr;
            bool number = false;
            const double inches = value.second.toDouble(&number);
            // A value is converted only if its term is defined as a length and its text is a
            // number. In a length term 0.05 is taken as inches and shown in the display units,
            // while a word in the same term is shown unchanged.
            const bool length = definition && definition->type == BrimelGenerics::TermLength && number;
            values << QStringLiteral("%1: %2").arg(
                value.first, length ? lengthText(inches, mUnits) + QLatin1Char(' ') + lengthUnit(mUnits) : value.second);
        }
        auto* valuesItem = textItem(values.join(QStringLiteral("; ")));
        valuesItem->setToolTip(valuesItem->text());
        mTable->setItem(row, Values, valuesItem);
    }
    // An empty rule name means a test of all the rules; otherwise the rows are the matches of that
    // one rule.
    if (highlightedRule.isEmpty())
        setSubtitle(tr("Board items of design %1 with the %2 rule of %3 that matched each.")
                        .arg(mService->lastTestDesign(), typeName, supplier));
    else
        setSubtitle(tr("Board items of design %1 that the %2 rule \"%3\" of %4 matches.")
                        .arg(mService->lastTestDesign(), typeName, highlightedRule, supplier));
    // The larger number is used so that the total is never below the matches: 5 results among 12
    // items give 5 of 12, and with an unreadable design they give 5 of 5.
    mSummary->setText(tr("%1 of %2 items").arg(results.size()).arg(qMax(items, results.size()))
                      + (highlightedRule.isEmpty() ? tr(" matched a %1 rule.").arg(typeName)
                                                   : tr(" matched the rule \"%1\".").arg(highlightedRule)));
    enableSorting(mTable);
    mTable->resizeColumnsToContents();
}

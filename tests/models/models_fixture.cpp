/*
 * Generates one JSON rule set from a fixed row table, writes it for two suppliers under a data
 * root, and makes the first supplier active. A Bench relies on that root being in place, because
 * its constructor has the editor show the supplier and then asks the editor for the model, proxy
 * and view. TestEditor builds its models through a factory lambda and answers lookups from the
 * harness until setCurrent hands it other objects. The name helpers read conditions through the
 * item-model interface, so they work alike on a model and on a proxy over it.
 */
#include "models_fixture.h"

#include <testfiles.h>

#include <kvx4_datadef.h>

namespace ModelsFixture {

using TestSupport::writeFile;

namespace {

KVX4DataDef::SingleToneManager* service()
{
    return KVX4DataDef::SingleToneManager::GetInstance();
}

struct Row
{
    const char* name;
    const char* baseType;
    const char* leads;
    bool editable;
};

// Position sets priority: so8 gets 1 and so16 gets 5. Tests spell out this order, so a new or
// moved row changes their expected lists.
const Row kRows[] = {
    {"so8", "so", "8", true},   {"qfp32", "qfp", "32", true}, {"so14", "so", "14", true},
    {"bga100", "bga", "100", false}, {"so16", "so", "16", true},
};

} // namespace

QStringList fixtureRows()
{
    QStringList names;
    for (const Row& row : kRows)
        names << QString::fromLatin1(row.name);
    return names;
}

QByteArray ruleSetJson(bool bare)
{
    QStringList conditions;
    int priority = 0;
    for (const Row& row : kRows) {
        QString terms = QStringLiteral(R"({ "name": "BaseType", "type": 1, "op": "EQ", "value": "%1" },
                 { "name": "#Leads", "type": 2, "op": "EQ", "value": "%2" })")
                            .arg(row.baseType, row.leads);
        // Only so8 carries a Pitch term; the other rows have none.
        if (QLatin1String(row.name) == QLatin1String("so8"))
            terms += QStringLiteral(R"(, { "name": "Pitch", "type": 3, "op": "EQ", "value": "0.05" })");
        // The terms go in with the last arg call, so their text is not searched for further
        // placeholders.
        conditions << QStringLiteral(R"({ "name": "%1", "priority": %2, "editable": %3, "terms": [ %4 ] })")
                          .arg(row.name)
                          .arg(++priority)
                          .arg(row.editable ? "true" : "false", terms);
    }
    // With five rows before it, this condition gets priority 6. It has no #Leads term.
    if (bare)
        conditions << QStringLiteral(R"({ "name": "bare", "priority": %1, "editable": true,
      "terms": [ { "name": "BaseType", "type": 1, "op": "EQ", "value": "so" } ] })")
                          .arg(++priority);
    QStringList tables;
    for (const QString& table : {QStringLiteral("STANDARD"), QStringLiteral("LevelA"), QStringLiteral("LevelB"),
                                 QStringLiteral("LevelC")}) {
        QStringList rules;
        for (const Row& row : kRows) {
            // The table prefix lets a test tell from an Alias cell which table was loaded.
            const QString value = table == QLatin1String("STANDARD")
                ? QString::fromLatin1(row.name)
                : table + QLatin1Char(':') + QString::fromLatin1(row.name);
            rules << QStringLiteral(R"({ "name": "Alias", "condition": "%1", "type": 5, "value": "%2" })")
                         .arg(row.name, value);
        }
        // Only STANDARD refers to the bare condition; the Level tables keep their five rules.
        if (bare && table == QLatin1String("STANDARD"))
            rules << QStringLiteral(R"({ "name": "BaseType", "condition": "bare", "type": 1, "value": "so" })");
        tables << QStringLiteral(R"("%1": [ %2 ])").arg(table, rules.join(QStringLiteral(",\n  ")));
    }
    return QStringLiteral(R"({ "format": "kvx4-ruleset", "version": 1,
  "terms": { "BaseType": { "type": 1, "options": ["so", "qfp", "bga"], "default": "" },
             "Pitch": { "type": 3, "options": [], "default": "" },
             "#Leads": { "type": 2, "options": [], "default": "" } },
  "ruleTerms": { "Alias": { "type": 5, "options": [] } },
  "conditions": [ %1 ],
  "tables": { %2 } })")
        .arg(conditions.join(QStringLiteral(",\n  ")), tables.join(QStringLiteral(",\n  ")))
        .toUtf8();
}

DataRoot::DataRoot(bool bare)
    : TestSupport::DataRoot([bare](const QString& root) {
        bool ok = true;
        // The && stops further writes after the first failure.
        for (const char* supplier : {kSupplier, kOther})
            ok = ok
                && writeFile(root + QStringLiteral("/suppliers/%1/classification.json").arg(supplier),
                             ruleSetJson(bare));
        return ok
            && writeFile(root + QStringLiteral("/lang/all/qbx/display_names/columns.json"),
                         R"({ "format": "kvx4-display-names", "version": 1, "names": { "#Leads": "Lead count" } })");
    })
{
    // The base class check is named explicitly because the own isValid also reads mActive, which
    // is still false here. Activation counts as done only when the service returns 0.
    mActive = TestSupport::DataRoot::isValid()
        && service()->setActiveSupplierName(QString::fromLatin1(kSupplier)) == 0;
}

// ---- manager and model

QStringList TestManager::getNewRowNames(const QModelIndex& proxyIndex)
{
    // For so14 this gives so_0 as the new name.
    return baseTypeRowNames(proxyIndex, QStringLiteral("_"));
}

bool TestManager::afterRowInserted(const QString& first, const QString& newConditionName, const QModelIndex& index)
{
    // Throws before the base class call, so its follow-up work is skipped as well.
    if (failAfterInsert)
        throw InternalException(InternalException::InternalCheckFailed);
    return RuleTableManager::afterRowInserted(first, newConditionName, index);
}

std::shared_ptr<RuleTableManager> TestModel::makeManager(const BrimelGenerics::LeadRulesSet& ruleSet)
{
    // TestModel::manager() casts to TestManager without a check and depends on this type.
    return std::make_shared<TestManager>(ruleSet);
}

// ---- editor

TestEditor::TestEditor(const QString& table)
    : HarnessEditor(table, [](HarnessEditor* owner, const QString& supplier) -> std::unique_ptr<RuleTableModel> {
        auto made = std::make_unique<TestModel>(owner);
        made->createManager(supplier);
        // Units as an editor hands them out: the editor reports mils.
        made->setUnitsProvider(owner);
        // createManager may leave the model without a manager, so the pointer is tested first.
        if (made->getRuleTableManager())
            made->getRuleTableManager()->setUnitsProvider(owner);
        return made;
    })
{
}

RuleTableModel* TestEditor::getTableModel(const QString& supplier, KVX4DataDef::RuleType type)
{
    // Once a model is set, another supplier gets null instead of the harness's model, and the type
    // is ignored.
    if (mModel)
        return supplier == mCurrentSupplier ? mModel : nullptr;
    return HarnessEditor::getTableModel(supplier, type);
}

RuleTableSortFilterProxyModel* TestEditor::getProxyTableModel(const QString& supplier)
{
    // Tested separately from mModel, so a null proxy falls back to the harness even when a model
    // is set.
    if (mProxy)
        return supplier == mCurrentSupplier ? mProxy : nullptr;
    return HarnessEditor::getProxyTableModel(supplier);
}

RuleTableView* TestEditor::getCurrentView()
{
    return mShown ? mShown : HarnessEditor::getCurrentView();
}

void TestEditor::setCurrent(const QString& supplier, RuleTableModel* model, RuleTableSortFilterProxyModel* proxy,
                            RuleTableView* view)
{
    // Only the pointers are stored, so the caller must keep the objects alive while the editor can
    // be asked for them. Null restores the harness's answer.
    mCurrentSupplier = supplier;
    mModel = model;
    mProxy = proxy;
    mShown = view;
}

// ---- bench

Bench::Bench(const QString& tableName, const QString& ruleFilter)
    : table(tableName)
    , editor(std::make_unique<TestEditor>(tableName))
{
    const QString supplier = QString::fromLatin1(kSupplier);
    editor->setRuleFilter(ruleFilter);
    editor->showSupplier(supplier);
    // The cast holds because the factory passed to HarnessEditor makes a TestModel.
    model = static_cast<TestModel*>(editor->getTableModel(supplier, KVX4DataDef::ClassificationRules));
    proxy = editor->getProxyTableModel(supplier);
    view = editor->view();
}

void Bench::reload()
{
    // Uses the supplier the model has now, which may differ from kSupplier after a setSupplier
    // call.
    editor->getFilter()->applyToModel(model, model->getSupplier(), table, false);
}

// ---- helpers

QStringList shownNames(const QAbstractItemModel* model)
{
    QStringList names;
    for (int row = 0; row < model->rowCount(); ++row) {
        const auto* condition = static_cast<const BrimelGenerics::Condition*>(
            model->index(row, 0).data(RuleTableModel::ConditionRole).value<void*>());
        // A row without a condition still adds an entry, so list positions stay equal to row
        // numbers.
        names << (condition ? condition->getName() : QStringLiteral("<none>"));
    }
    return names;
}

int proxyRowOf(const QAbstractItemModel* proxy, const QString& condition)
{
    return shownNames(proxy).indexOf(condition);
}

} // namespace ModelsFixture

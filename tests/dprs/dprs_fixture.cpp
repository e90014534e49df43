/*
 * Builds the DPRS test data, and the values that tests compare with it, from one set of column
 * tables. expectedColumns drives both sides: alphaJson turns a type's columns into a ruleset
 * document, and expectedText gives the text for its cells, so a new value in termValue or
 * ruleValue needs the matching literal in expectedText. FixtureRoot hands writeFixture to its base
 * class to fill a supplier tree with these documents. DprsTestEditor goes from proxy to model to
 * manager, passing a null on at each step. The last helpers flatten rows into string lists for
 * comparison.
 */
#include "dprs_fixture.h"

#include <testfiles.h>

#include <kvx4_datadef.h>

#include <QAbstractItemModelTester>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace DprsFixture {

using TestSupport::writeFile;

namespace {

// Values of Column::kind, kept short for the column tables below: R marks a rule column, T a term
// column.
constexpr int R = 0;
constexpr int T = 1;

// Gives the nested braces in expectedColumns a target type, so that each inner triple becomes a
// Column.
QVector<Column> columns(std::initializer_list<Column> list)
{
    return QVector<Column>(list);
}

QString termValue(int termType)
{
    switch (termType) {
    case 1:
        return QStringLiteral("A|B");
    case 2:
        return QStringLiteral("8");
    case 3:
        return QStringLiteral("0.05");
    case 9:
        return QStringLiteral("sym*");
    default:
        return QStringLiteral("U*");
    }
}

// Any row other than PartsRow gets the Parts0 value. The two rows differ for every value type, so
// a test can tell which row a cell was read from.
QString ruleValue(int row, int termType)
{
    const bool parts = row == PartsRow;
    switch (termType) {
    case 2:
        return parts ? QStringLiteral("3") : QStringLiteral("2");
    case 3:
        return parts ? QStringLiteral("0.1") : QStringLiteral("0.2");
    default:
        return parts ? QStringLiteral("Yes") : QStringLiteral("No");
    }
}

QJsonObject definition(int type, const QStringList& options, const QString& defaultValue)
{
    return QJsonObject{{"type", type}, {"options", QJsonArray::fromStringList(options)}, {"default", defaultValue}};
}

QJsonObject term(const Column& column)
{
    return QJsonObject{
        {"name", column.name}, {"type", column.termType}, {"op", "EQ"}, {"value", termValue(column.termType)}};
}

QJsonObject rule(const QString& name, const QString& condition, int row, int termType)
{
    return QJsonObject{{"name", name}, {"condition", condition}, {"type", termType}, {"value", ruleValue(row, termType)}};
}

QByteArray document(const QJsonObject& object)
{
    // Works on a copy because the caller's object is const. The two header keys are inserted last
    // and would replace keys of the same name.
    QJsonObject full = object;
    full.insert("format", "kvx4-ruleset");
    full.insert("version", 1);
    return QJsonDocument(full).toJson();
}

} // namespace

QVector<RuleType> dprsTypes()
{
    return {KVX4DataDef::ComponentRules, KVX4DataDef::FiducialRules, KVX4DataDef::RestrictionRules,
            KVX4DataDef::TestpointRules, KVX4DataDef::HoleRules,     KVX4DataDef::IgnoreRules,
            KVX4DataDef::LabelRules};
}

QString typeName(RuleType type)
{
    return KVX4DataDef::Database::dprsType2Name(type);
}

// Column order matters beyond display: alphaJson gives Parts0 the first T column and parts0HasRule
// may pick the last R column, so moving a column also changes the fixture data. Every list here is
// non-empty and starts with an R column.
QVector<Column> expectedColumns(int ruleType)
{
    switch (ruleType) {
    case 1:
        return columns({{"Fiducial", 1, R}, {"Package Type", 1, T}, {"Refdes", 5, T}, {"Padstack", 5, T},
                        {"EDA Name", 5, T}});
    case 2:
        return columns({{"No Trace Under", 1, R}, {"No Text Under", 1, R}, {"No Copper Under", 1, R},
                        {"No TP Under", 1, R}, {"No Uncapped Via Under", 1, R}, {"No Hole Under", 1, R},
                        {"No Component on Other Side", 1, R}, {"Package Type", 1, T}, {"Refdes", 5, T},
                        {"MountType", 1, T}, {"Height", 3, T}, {"Pitch", 3, T}, {"#Leads", 2, T},
                        {"EDA Name", 5, T}});
    case 3:
        return columns({{"Test Point", 1, R}, {"Package Type", 1, T}, {"Refdes", 5, T}, {"Padstack", 5, T},
                        {"EDA Name", 5, T}});
    case 4:
        return columns({{"Tooling", 1, R}, {"Mounting", 1, R}, {"Refdes", 5, T}, {"Padstack", 5, T},
                        {"Drill", 1, T}, {"Symbol", 5, T}, {"EDA Name", 5, T}});
    case 5:
        return columns({{"Ignore", 1, R}, {"Layer type", 1, T}, {"Feature type", 1, T}, {"Symbol", 9, T},
                        {"Units", 1, T}, {"Package Type", 1, T}, {"Refdes", 5, T}, {"EDA Name", 5, T}});
    case 6:
        return columns({{"Label", 1, R}, {"Refdes", 5, T}, {"EDA Name", 5, T}, {"Property", 5, T}});
    default:
        return columns({{"Component Ignore", 1, R}, {"Component Ignore Spacing", 1, R}, {"Shadowed", 1, R},
                        {"Shield", 1, R}, {"Fiducial#", 2, R}, {"Fiducial Distance", 3, R},
                        {"Center Fiducial Required", 1, R}, {"Package Type", 1, T}, {"Refdes", 5, T},
                        {"MountType", 1, T}, {"Height", 3, T}, {"Pitch", 3, T}, {"#Leads", 2, T},
                        {"EDA Name", 5, T}});
    }
}

// Scans the whole column list first, since the answer for one column depends on the others. With
// "Fiducial#" (2) and "Fiducial Distance" (3) present, those two qualify and the Yes/No columns do
// not; with only "Tooling" and "Mounting", both of type 1, just "Mounting" does.
bool parts0HasRule(RuleType type, const Column& column)
{
    if (column.kind != R)
        return false;
    const QVector<Column> all = expectedColumns(type);
    bool hasNumeric = false;
    // first() needs a non-empty list, which expectedColumns provides for any type. The loop then
    // overwrites this start value with each rule column it meets.
    Column lastRule = all.first();
    for (const Column& c : all) {
        if (c.kind != R)
            continue;
        hasNumeric = hasNumeric || c.termType != 1;
        lastRule = c;
    }
    return hasNumeric ? column.termType != 1 : column.name == lastRule.name;
}

QByteArray alphaJson(RuleType type)
{
    const QVector<Column> all = expectedColumns(type);
    // QJsonObject keeps its keys sorted, so terms and ruleTerms do not carry the column order into
    // the file; the arrays below do keep the order of insertion.
    QJsonObject terms;
    QJsonObject ruleTerms;
    QJsonArray partsTerms;
    QJsonArray parts0Terms;
    QJsonArray rules;
    for (const Column& column : all) {
        // Only value type 1 has a choice list, and its entries depend on the column kind; other
        // types get an empty array.
        const QStringList options = column.termType == 1 ? (column.kind == R ? QStringList{"Yes", "No"}
                                                                             : QStringList{"A", "B", "C"})
                                                         : QStringList();
        if (column.kind == R) {
            ruleTerms.insert(column.name, definition(column.termType, options, QString()));
            rules.append(rule(column.name, "Parts", PartsRow, column.termType));
        } else {
            terms.insert(column.name, definition(column.termType, options, "d:" + column.name));
            partsTerms.append(term(column));
            // The emptiness check lets only the first term column through, for example "Package
            // Type" where "Refdes" and others follow it.
            if (parts0Terms.isEmpty())
                parts0Terms.append(term(column));
        }
    }
    // Parts0 rules go into the same array after all the Parts rules, tied to their row only by the
    // condition name. Their lower-case names differ from the ruleTerms keys, as in "fiducial
    // distance" against "Fiducial Distance".
    for (const Column& column : all) {
        if (parts0HasRule(type, column))
            rules.append(rule(column.name.toLower(), "Parts0", Parts0Row, column.termType));
    }
    // Priorities 1, 2 and 3 follow the Row enum, so a row index is the priority minus one.
    const QJsonArray conditions{
        QJsonObject{{"name", "Parts"}, {"priority", 1}, {"editable", true}, {"terms", partsTerms}},
        QJsonObject{{"name", "Parts0"}, {"priority", 2}, {"editable", true}, {"terms", parts0Terms}},
        QJsonObject{{"name", "Bare"}, {"priority", 3}, {"editable", true}, {"terms", QJsonArray()}}};
    return document(QJsonObject{{"terms", terms},
                                {"ruleTerms", ruleTerms},
                                {"conditions", conditions},
                                {"tables", QJsonObject{{"STANDARD", rules}}}});
}

// Meant for cells that are set: the term branch ignores the row, so it would return a text even
// for a term that Parts0 lacks. Lengths are stored in inches, so 0.05 becomes 0.05 * 1000 = 50 mil
// or 0.05 * 25.4 = 1.27 mm.
QString expectedText(int row, const Column& column, int units)
{
    const bool mm = units != 0;
    if (column.kind == T) {
        switch (column.termType) {
        case 1:
            return QStringLiteral("A;B");
        case 2:
            // Integer texts end in a space, here and in the rule branch, and an exact comparison
            // needs it.
            return QStringLiteral("8 ");
        case 3:
            return mm ? QStringLiteral("1.27 mm") : QStringLiteral("50 mil");
        default:
            return termValue(column.termType);
        }
    }
    const bool parts = row == PartsRow;
    switch (column.termType) {
    case 2:
        return parts ? QStringLiteral("3 ") : QStringLiteral("2 ");
    case 3:
        if (mm)
            return parts ? QStringLiteral("2.54 mm") : QStringLiteral("5.08 mm");
        return parts ? QStringLiteral("100 mil") : QStringLiteral("200 mil");
    default:
        return ruleValue(row, column.termType);
    }
}

// ---- roots

namespace {

QString fixtureFilePath(const QString& root, const QString& supplier, RuleType type)
{
    // The three-argument arg() fills all markers in one pass, so a percent sequence inside the
    // root path is not expanded again.
    return QStringLiteral("%1/suppliers/%2/dprs/%3.json").arg(root, supplier, typeName(type));
}

bool writeFixture(const QString& root)
{
    // Each step runs only while ok is still true, so the first failed write skips the rest and the
    // function returns false.
    bool ok = true;
    for (RuleType type : dprsTypes())
        ok = ok && writeFile(fixtureFilePath(root, kAlpha, type), alphaJson(type));
    // Only the supplier folder is created, with no dprs folder in it.
    ok = ok && QDir().mkpath(root + QStringLiteral("/suppliers/") + kNoRules);
    ok = ok
        && writeFile(fixtureFilePath(root, kSparse, KVX4DataDef::LabelRules),
                     document(QJsonObject{{"conditions", QJsonArray()}}));
    const QJsonArray lone{QJsonObject{{"name", "Lone"},
                                      {"priority", 1},
                                      {"editable", true},
                                      {"terms", QJsonArray{term(Column{"Refdes", 5, T})}}}};
    return ok
        && writeFile(fixtureFilePath(root, kSparse, KVX4DataDef::FiducialRules),
                     document(QJsonObject{{"conditions", lone}}));
}

} // namespace

FixtureRoot::FixtureRoot() : DataRoot(writeFixture)
{
}

QString FixtureRoot::filePath(const QString& supplier, RuleType type) const
{
    return fixtureFilePath(path(), supplier, type);
}

// ---- editor

DprsTestEditor::DprsTestEditor(RuleType type, QWidget* parent)
    : HarnessEditor(DprsTableManager::tableName(),
                    TestSupport::modelFactory([type](HarnessEditor* editor) {
                        // Captures the constructor argument, not mType, because the base class is
                        // constructed before mType is initialised.
                        return std::unique_ptr<RuleTableModel>(DprsTableModel::create(type, editor));
                    }),
                    defaultConstants(), parent)
    , mType(type)
{
}

DprsTestEditor::~DprsTestEditor() = default;

RuleTableSortFilterProxyModel* DprsTestEditor::proxy() const
{
    // The cast lets a const accessor call getProxyTableModel, which is looked up anew for the
    // current supplier on each call, so the result follows a supplier change.
    return const_cast<DprsTestEditor*>(this)->getProxyTableModel(mCurrentSupplier);
}

DprsTableModel* DprsTestEditor::model() const
{
    RuleTableSortFilterProxyModel* p = proxy();
    // qobject_cast also gives null when the source model is of another class, so callers must
    // check the result.
    return p ? qobject_cast<DprsTableModel*>(p->sourceModel()) : nullptr;
}

std::shared_ptr<DprsTableManager> DprsTestEditor::manager() const
{
    DprsTableModel* m = model();
    // The returned pointer shares ownership with the one the model handed out, and is null if the
    // manager is of another type.
    return m ? std::dynamic_pointer_cast<DprsTableManager>(m->getRuleTableManager()) : nullptr;
}

// ---- helpers

QStringList rowTexts(const QAbstractItemModel* model, int row)
{
    QStringList texts;
    for (int column = 0; column < model->columnCount(); ++column)
        texts << model->index(row, column).data().toString();
    return texts;
}

QStringList shownNames(const QAbstractItemModel* model)
{
    QStringList names;
    for (int row = 0; row < model->rowCount(); ++row) {
        // The role carries the condition as a bare void pointer, so this cast is unchecked and
        // must name the same type that the model stored. A null becomes a marker, which keeps one
        // entry per row.
        const auto* condition =
            static_cast<const BrimelGenerics::Condition*>(model->index(row, 0).data(RuleTableModel::ConditionRole).value<void*>());
        names << (condition ? condition->getName() : QStringLiteral("<none>"));
    }
    return names;
}

// The row is a position in the manager's own list, not a proxy row. An index out of range yields a
// marker entry in place of a failed at() call.
QStringList rowRules(RuleTableManager& manager, int row)
{
    const LeadRuleConditionList list = manager.getLeadRuleConditions(DprsTableManager::tableName());
    if (row < 0 || row >= list.size())
        return QStringList{QStringLiteral("<no entry>")};
    return ruleTexts(list.at(row).get());
}

} // namespace DprsFixture

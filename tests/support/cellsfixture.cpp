/*
 * Builds a small rule table with one rule column and seven typed term columns, and shows it in a
 * harness editor. makeEditor() passes CellsModel to modelFactory(); the model's makeManager() then
 * creates a CellsManager, which sets its columns in code instead of taking them from the JSON. The
 * column list, the Column enum and the terms in ruleSetJson() must therefore be changed together.
 * A Root has to be alive before makeEditor() runs, because the supplier is read from the current
 * data root.
 */
#include "cellsfixture.h"

#include "testfiles.h"
#include "testmanagers.h"

#include <ruletableitemdelegate.h>
#include <ruletableview.h>


namespace TestSupport {
namespace Cells {

using namespace KVX4RuleTable;

const QStringList kTerms{"Shape", "Pitch", "Body", "Height", "Leads", "Ratio", "Note"};

namespace {

class CellsManager : public TermCellManager
{
public:
    // Loading starts in this constructor body, where virtual calls already reach this class's
    // initColumns(); from a base constructor they would not.
    explicit CellsManager(const BrimelGenerics::LeadRulesSet& ruleSet) : TermCellManager(ruleSet) { loadRuleSet(); }
    void initColumns() override
    {
        mTermData.clear();
        mTermData << std::make_shared<TermData>(QStringLiteral("Alias"), 5, TermData::RuleColumn);
        // Runs parallel to kTerms and needs one entry per term: i = 3 pairs Height with type 7,
        // which lands in column 4 (HeightCol) because Alias takes column 0.
        const QList<int> types{1, 3, 4, 7, 2, 6, 5};
        for (int i = 0; i < kTerms.size(); ++i)
            mTermData << std::make_shared<TermData>(kTerms.at(i), types.at(i), TermData::TermColumn);
        mRuleColumnCount = 1;
    }
};

class CellsModel : public EditableModel
{
public:
    using EditableModel::EditableModel;

protected:
    std::shared_ptr<RuleTableManager> makeManager(const BrimelGenerics::LeadRulesSet& ruleSet) override
    {
        return std::make_shared<CellsManager>(ruleSet);
    }
};

} // namespace

QByteArray ruleSetJson()
{
    // c2 leaves out Body, Height and Note, and c3 has no terms, yet each condition has its Alias
    // entry in STANDARD.
    return R"({ "format": "kvx4-ruleset", "version": 1,
  "terms": { "Shape": { "type": 1, "options": ["round", "square"], "default": "" },
             "Pitch": { "type": 3, "options": [], "default": "" },
             "Body": { "type": 4, "options": [], "default": "" },
             "Height": { "type": 7, "options": [], "default": "" },
             "Leads": { "type": 2, "options": [], "default": "" },
             "Ratio": { "type": 6, "options": [], "default": "" },
             "Note": { "type": 5, "options": [], "default": "" } },
  "ruleTerms": { "Alias": { "type": 5, "options": [] } },
  "conditions": [
    { "name": "c1", "priority": 1, "editable": true,
      "terms": [ { "name": "Shape", "type": 1, "op": "EQ", "value": "round" },
                 { "name": "Pitch", "type": 3, "op": "EQ", "value": "0.022" },
                 { "name": "Body", "type": 4, "op": "CC", "value": "0.19,0.2" },
                 { "name": "Height", "type": 7, "op": "NA", "value": "" },
                 { "name": "Leads", "type": 2, "op": "GE", "value": "8" },
                 { "name": "Ratio", "type": 6, "op": "VAL", "value": "50" },
                 { "name": "Note", "type": 5, "op": "EQ", "value": "free text" } ] },
    { "name": "c2", "priority": 2, "editable": true,
      "terms": [ { "name": "Shape", "type": 1, "op": "EQ", "value": "round|hexagon" },
                 { "name": "Pitch", "type": 3, "op": "CC", "value": "0.03,0.02" },
                 { "name": "Leads", "type": 2, "op": "EQ", "value": "1,5" },
                 { "name": "Ratio", "type": 6, "op": "LE", "value": "10" } ] },
    { "name": "c3", "priority": 3, "editable": true, "terms": [] } ],
  "tables": { "STANDARD": [ { "name": "Alias", "condition": "c1", "type": 5, "value": "A1" },
                            { "name": "Alias", "condition": "c2", "type": 5, "value": "A2" },
                            { "name": "Alias", "condition": "c3", "type": 5, "value": "A3" } ] } })";
}

Root::Root()
    : DataRoot([](const QString& root) {
        return writeFile(root + QStringLiteral("/suppliers/") + kSupplier + QStringLiteral("/classification.json"),
                         ruleSetJson());
    })
{
}

std::unique_ptr<HarnessEditor> makeEditor(RuleTableItemDelegate** delegate)
{
    auto editor = std::make_unique<HarnessEditor>(QString::fromLatin1(kTable), modelFactory<CellsModel>());
    auto* cellDelegate = new RuleTableItemDelegate(editor.get(), editor->view());
    // Installed before the supplier is shown, so that showSupplier() already sizes the columns
    // with this delegate.
    installDelegate(*editor, cellDelegate);
    // On failure the editor is destroyed here and the caller's delegate pointer stays as it was,
    // so test the returned editor before using that pointer.
    if (!editor->showSupplier(QString::fromLatin1(kSupplier)))
        return nullptr;
    if (delegate)
        *delegate = cellDelegate;
    return editor;
}

} // namespace Cells
} // namespace TestSupport

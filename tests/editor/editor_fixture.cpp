/*
 * Writes small classification rule sets to a temporary data root and builds an editor over them
 * that has a model per supplier. The root must exist before the editor, since the editor asks the
 * service for its supplier names while it is constructed. From then on a cell edit runs from the
 * view through the delegate's line edit to the source model and its manager. The helpers at the
 * end read the result from either side: the service's rule set or the manager's rows.
 */
#include "editor_fixture.h"

#include <testfiles.h>

#include <gen_services.h>
#include <kvx4_datadef.h>
#include <valuetext.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTimer>
#include <QVBoxLayout>

namespace EditorFixture {

using TestSupport::writeFile;

namespace {

KVX4DataDef::SingleToneManager* service()
{
    return KVX4DataDef::SingleToneManager::GetInstance();
}

} // namespace

QByteArray ruleSetJson(const QString& prefix)
{
    // The prefix replaces every %1, so supplier S1 gets the aliases S1-SOIC, S1-QFP and S1-BGA and
    // the suppliers can be told apart by their rules. Row c3 has no Pitch term, which gives tests
    // a cell without a value.
    return QStringLiteral(R"({ "format": "kvx4-ruleset", "version": 1,
  "terms": { "BaseType": { "type": 1, "options": ["so", "qfp", "bga"], "default": "" },
             "Pitch": { "type": 3, "options": [], "default": "" },
             "#Leads": { "type": 2, "options": [], "default": "" } },
  "ruleTerms": { "Alias": { "type": 5, "options": [] } },
  "conditions": [
    { "name": "c1", "priority": 1, "editable": true,
      "terms": [ { "name": "BaseType", "type": 1, "op": "EQ", "value": "so" },
                 { "name": "Pitch", "type": 3, "op": "EQ", "value": "0.05" },
                 { "name": "#Leads", "type": 2, "op": "EQ", "value": "8" } ] },
    { "name": "c2", "priority": 2, "editable": true,
      "terms": [ { "name": "BaseType", "type": 1, "op": "EQ", "value": "qfp" },
                 { "name": "Pitch", "type": 3, "op": "EQ", "value": "0.02" },
                 { "name": "#Leads", "type": 2, "op": "EQ", "value": "32" } ] },
    { "name": "c3", "priority": 3, "editable": false,
      "terms": [ { "name": "BaseType", "type": 1, "op": "EQ", "value": "bga" },
                 { "name": "#Leads", "type": 2, "op": "EQ", "value": "100" } ] } ],
  "tables": { "STANDARD": [ { "name": "Alias", "condition": "c1", "type": 5, "value": "%1-SOIC" },
                            { "name": "Alias", "condition": "c2", "type": 5, "value": "%1-QFP" },
                            { "name": "Alias", "condition": "c3", "type": 5, "value": "%1-BGA" } ] } })")
        .arg(prefix)
        .toUtf8();
}

DataRoot::DataRoot(const QStringList& suppliers)
    : TestSupport::DataRoot([&suppliers](const QString& root) {
        // Once a step fails, the && keeps further files from being written and the result stays
        // false. The lambda refers to the caller's list and does not copy it.
        bool ok = QDir().mkpath(root + QStringLiteral("/suppliers"));
        for (const QString& supplier : suppliers)
            ok = ok && writeFile(root + QStringLiteral("/suppliers/") + supplier + QStringLiteral("/classification.json"),
                                 ruleSetJson(supplier));
        return ok;
    })
{
}

QString DataRoot::classificationFile(const QString& supplier) const
{
    return path() + QStringLiteral("/suppliers/") + supplier + QStringLiteral("/classification.json");
}

QByteArray DataRoot::fileContent(const QString& supplier) const
{
    QFile file(classificationFile(supplier));
    // A file that cannot be opened and an empty file both give an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ---- delegate

TestDelegate::TestDelegate(QObject* parent, RuleTableView* view)
    : RuleTableItemDelegate(parent, view)
{
}

QWidget* TestDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    auto* lineEdit = new LineEdit(parent, 8, QStringLiteral("mil"));
    connect(lineEdit, SIGNAL(returnPressed()), this, SLOT(runCallback()));
    return lineEdit;
}

void TestDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    // The editor starts with the text the cell displays, not with the stored value. Editors of
    // another class are left alone.
    if (auto* lineEdit = qobject_cast<LineEdit*>(editor))
        lineEdit->setText(index.data(Qt::DisplayRole).toString());
}

void TestDelegate::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const
{
    auto* lineEdit = qobject_cast<LineEdit*>(editor);
    // The model parameter is not used: the rule table model is fetched from the view, behind its
    // proxy. The term type is therefore asked with the mapped source index, while the line edit
    // helper receives the view's index. If a part is missing, nothing is stored.
    auto* model = qobject_cast<RuleTableModel*>(mView->getSourceModel());
    if (!lineEdit || !model || !model->getRuleTableManager())
        return;
    const QModelIndex source = mView->mapToSource(index);
    const int termType = model->getRuleTableManager()->getColumnTermType(source);
    // The display unit is asked at commit, so a change of units while the editor is open counts.
    const int units = ValueText::displayUnit(mEditor);
    runInErrorHandler([&] { setLineEditModelData(lineEdit, index, units, termType); });
}

// ---- editor

TestEditor::TestEditor(QWidget* parent)
    : HarnessEditor(QString::fromLatin1(kTable),
                    [](HarnessEditor* editor, const QString& supplier) -> std::unique_ptr<RuleTableModel> {
                        // The manager is created first and the check requires that to succeed, so
                        // a model without rows is not handed on.
                        auto model = std::make_unique<TestModel>(editor);
                        const bool ok = model->createManager(supplier);
                        KVX4_CHECK(Module::RuleTableWidgets, ok == true);
                        model->setUnitsProvider(editor);
                        return model;
                    },
                    defaultConstants(), parent)
{
    // A view does not take ownership of its delegate; the editor as parent deletes it. The
    // delegate is in place before the first supplier is shown.
    mDelegate = new TestDelegate(this, view());
    view()->setItemDelegate(mDelegate);
    mDelegate->setEditor(this);

    const QStringList names = KVX4DataDef::SingleToneManager::GetInstance()->getSupplierNames(1);
    for (const QString& name : names)
        registerModel(name);
    // A data root without suppliers leaves the editor with no table shown.
    if (!names.isEmpty())
        showSupplier(names.first());
}

TestEditor::~TestEditor() = default;

// ---- host helpers

const BrimelGenerics::Condition* storedCondition(const QString& supplier, const QString& condition)
{
    const BrimelGenerics::LeadRulesSet* ruleSet = service()->getClassificationRuleSet(supplier);
    // Null can mean that the supplier has no rule set or that the set has no such condition.
    return ruleSet ? ruleSet->getConditionByName(condition) : nullptr;
}

QString termValue(RuleTableManager& manager, int row, const QString& term)
{
    const ConditionList& conditions = manager.getConditions();
    // The two markers differ, so a failed comparison tells a missing row from a missing term.
    if (row < 0 || row >= conditions.size() || !conditions.at(row))
        return QStringLiteral("<no row>");
    const BrimelGenerics::Term* value = conditions.at(row)->getTerm(term);
    return value ? value->getStrValue() : QStringLiteral("<no term>");
}

} // namespace EditorFixture

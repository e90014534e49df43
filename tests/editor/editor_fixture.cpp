#include "editor_fixture.h"

#include <testfiles.h>

#include <gen_services.h>
#include <kvx4_datadef.h>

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
{
    bool ok = mDir.isValid() && QDir().mkpath(mDir.path() + QStringLiteral("/suppliers"));
    for (const QString& supplier : suppliers)
        ok = ok && writeFile(classificationFile(supplier), ruleSetJson(supplier));
    mValid = ok && service()->setDataRoot(mDir.path()) == 0;
}

DataRoot::~DataRoot()
{
    service()->setDataRoot(QString());
}

QString DataRoot::classificationFile(const QString& supplier) const
{
    return mDir.path() + QStringLiteral("/suppliers/") + supplier + QStringLiteral("/classification.json");
}

QByteArray DataRoot::fileContent(const QString& supplier) const
{
    QFile file(classificationFile(supplier));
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
    if (auto* lineEdit = qobject_cast<LineEdit*>(editor))
        lineEdit->setText(index.data(Qt::DisplayRole).toString());
}

void TestDelegate::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const
{
    auto* lineEdit = qobject_cast<LineEdit*>(editor);
    auto* model = qobject_cast<RuleTableModel*>(mView->getSourceModel());
    if (!lineEdit || !model || !model->getRuleTableManager())
        return;
    const QModelIndex source = mView->mapToSource(index);
    const int termType = model->getRuleTableManager()->getColumnTermType(source);
    const int units = (mEditor && mEditor->getUnits() != 0) ? 1 : 2;
    runInErrorHandler([&] { setLineEditModelData(lineEdit, index, units, termType); });
}

// ---- editor

class TestEditor::Behaviour : public EditorBehaviour
{
public:
    explicit Behaviour(TestEditor* editor)
        : EditorBehaviour(editor, constantsOf())
        , mTestEditor(editor)
    {
    }

    static EditorConstants constantsOf()
    {
        EditorConstants constants;
        constants.ownPageIndex = OwnPage;
        constants.saveKind = KVX4DataDef::SaveClassification;
        constants.module = Module::RuleTableWidgets;
        constants.questionNumber = 1656;
        constants.countNumber = 1550;
        constants.countAfterFilterLine = true;
        constants.lenientUnitsProvider = true;
        return constants;
    }

protected:
    void applySupplier(const QString& supplier, bool reset) override { mTestEditor->applySupplierNow(supplier, reset); }
    void discardSupplier(const QString& supplier) override { mTestEditor->deleteSupplier(supplier); }
    void reloadTable(const QString& supplier) override { mTestEditor->updateTable(supplier); }
    void pageApplied(const QString& supplier) override { emit mTestEditor->editCompleted(supplier); }

private:
    TestEditor* mTestEditor;
};

TestEditor::TestEditor(QWidget* parent, Qt::WindowFlags flags)
    : SupplierTablesEditor(parent, flags)
    , mBehaviour(std::make_unique<Behaviour>(this))
{
    auto* layout = new QVBoxLayout(this);
    mInfoLabel = new QLabel(this);
    mCountLabel = new QLabel(this);
    mView = new RuleTableView(this);
    layout->addWidget(mInfoLabel);
    layout->addWidget(mCountLabel);
    layout->addWidget(mView);
    mBehaviour->setInfoLabel(mInfoLabel);
    mBehaviour->setCountLabel(mCountLabel);

    mView->setName(QString::fromLatin1(kTable));
    mView->setEditor(this);
    mView->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                           | QAbstractItemView::AnyKeyPressed);
    mDelegate = new TestDelegate(this, mView);
    mView->setItemDelegate(mDelegate);
    mDelegate->setEditor(this);

    connect(mView, SIGNAL(filterableItemListRequest(int, QStringList&)), this,
            SLOT(onRuleTableView_filterableItemListRequest(int, QStringList&)));
    connect(mView, SIGNAL(sortColumnRequest(int, int)), this, SLOT(onRuleTableView_sortColumnRequest(int, int)));
    connect(mView, SIGNAL(filterChangedNotification(int, QStringList&)), this,
            SLOT(onRuleTableView_filterChangedNotification(int, QStringList&)));
    connect(mView, SIGNAL(filterClearedNotification(int)), this, SLOT(onRuleTableView_filterClearedNotification(int)));

    const QStringList names = KVX4DataDef::SingleToneManager::GetInstance()->getSupplierNames(1);
    for (const QString& name : names)
        registerModel(name);
    if (!names.isEmpty())
        updateTable(names.first());
}

TestEditor::~TestEditor() = default;

EditorBehaviour& TestEditor::behaviour()
{
    return *mBehaviour;
}

void TestEditor::setCountText()
{
    mBehaviour->setCountText();
}

void TestEditor::infoText(const QString& text)
{
    mBehaviour->infoText(text);
}

RuleTableModel* TestEditor::getTableModel(const QString& supplier, KVX4DataDef::RuleType)
{
    ++tableModelRequests;
    return registerModel(supplier);
}

void TestEditor::updateTableForSupplier(const QString& supplier)
{
    if (hasModel(supplier))
        updateTable(supplier);
}

void TestEditor::setUnits(const BrimelGenerics::Units::UnitsEnum& units)
{
    mBehaviour->setUnits(units);
}

RuleTableModel* TestEditor::registerModel(const QString& supplier)
{
    if (RuleTableSortFilterProxyModel* proxy = mProxies.value(supplier, nullptr))
        return qobject_cast<RuleTableModel*>(proxy->sourceModel());
    return runInErrorHandler(
        [&]() -> RuleTableModel* {
            auto model = std::make_unique<TestModel>(this);
            const bool ok = model->createManager(supplier);
            KVX4_CHECK(Module::RuleTableWidgets, ok == true);
            model->setUnitsProvider(this);
            model->setSupplier(supplier, QString::fromLatin1(kTable), false, false);
            new QAbstractItemModelTester(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest,
                                         model.get());
            auto* proxy = new RuleTableSortFilterProxyModel(this);
            proxy->setModel(model.get());
            new QAbstractItemModelTester(proxy, QAbstractItemModelTester::FailureReportingMode::QtTest, proxy);
            mProxies.insert(supplier, proxy);
            return model.release();
        },
        static_cast<RuleTableModel*>(nullptr));
}

void TestEditor::updateTable(const QString& supplier)
{
    runInErrorHandler([&] {
        mCurrentSupplier = supplier;
        RuleTableModel* model = registerModel(supplier);
        KVX4_CHECK(Module::RuleTableWidgets, model != NULL);
        mView->setUpdatesEnabled(false);
        mView->setModel(nullptr);
        model->setSupplier(supplier, QString::fromLatin1(kTable), false, false);
        mView->setModel(mProxies.value(supplier));
        mView->createContextMenu();
        mBehaviour->setUnitsProvider(mView, this);
        mView->setUpdatesEnabled(true);
        mView->resizeColumnsToContents();
        updateFilterWidget(mView);
    });
}

void TestEditor::focusLost(int currentIndex)
{
    focusLostCalls << currentIndex;
    mBehaviour->focusLost(currentIndex);
}

void TestEditor::onParentEditor_setSupplierRequest(const QString& supplier)
{
    mBehaviour->onParentEditor_setSupplierRequest(supplier);
}

void TestEditor::saveSupplierRequestSlot(const QString& supplier)
{
    mBehaviour->saveSupplierRequestSlot(supplier);
}

void TestEditor::parentViewer_unitsChanged(gen_units_enum units)
{
    mBehaviour->parentViewer_unitsChanged(units);
}

void TestEditor::onFilterLineEdit_textChanged(const QString& text)
{
    mBehaviour->onFilterLineEdit_textChanged(text);
}

void TestEditor::onRuleTableView_filterableItemListRequest(int column, QStringList& itemList)
{
    mBehaviour->onRuleTableView_filterableItemListRequest(column, itemList);
}

void TestEditor::onRuleTableView_sortColumnRequest(int column, int order)
{
    mBehaviour->onRuleTableView_sortColumnRequest(column, order);
}

void TestEditor::onRuleTableView_filterChangedNotification(int column, QStringList& selectedItems)
{
    mBehaviour->onRuleTableView_filterChangedNotification(column, selectedItems);
}

void TestEditor::onRuleTableView_filterClearedNotification(int column)
{
    mBehaviour->onRuleTableView_filterClearedNotification(column);
}

void TestEditor::on_clearFilterToolButton_clicked()
{
    mBehaviour->on_clearFilterToolButton_clicked();
}

void TestEditor::closeEvent(QCloseEvent* event)
{
    mBehaviour->closeWindow(event);
}

void TestEditor::applyAndReset(const QString& supplier, bool reset)
{
    runInErrorHandler([&] { applySupplierNow(supplier, reset); });
}

void TestEditor::setSupplierRequestSlot(const QString& supplier)
{
    updateTable(supplier);
}

void TestEditor::applySupplierNow(const QString& supplier, bool reset)
{
    RuleTableModel* model = registerModel(supplier);
    KVX4_CHECK(Module::RuleTableWidgets, model != NULL);
    model->save(getCurrentType(), reset, supplier);
    appliedSuppliers << supplier;
    emit editCompleted(supplier);
}

// ---- host helpers

BoxAnswerer::BoxAnswerer(int button)
    : mButton(button)
    , mTimer(new QTimer(this))
{
    connect(mTimer, &QTimer::timeout, this, &BoxAnswerer::poll);
    mTimer->start(10);
}

BoxAnswerer::~BoxAnswerer() = default;

void BoxAnswerer::poll()
{
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || box == mLast)
        return;
    mLast = box;
    mTexts << box->text();
    mTitles << box->windowTitle();
    if (QAbstractButton* button = box->button(static_cast<QMessageBox::StandardButton>(mButton)))
        button->click();
    else
        box->reject();
}

const BrimelGenerics::Condition* storedCondition(const QString& supplier, const QString& condition)
{
    const BrimelGenerics::LeadRulesSet* ruleSet = service()->getClassificationRuleSet(supplier);
    return ruleSet ? ruleSet->getConditionByName(condition) : nullptr;
}

QString termValue(RuleTableManager& manager, int row, const QString& term)
{
    const ConditionList& conditions = manager.getConditions();
    if (row < 0 || row >= conditions.size() || !conditions.at(row))
        return QStringLiteral("<no row>");
    const BrimelGenerics::Term* value = conditions.at(row)->getTerm(term);
    return value ? value->getStrValue() : QStringLiteral("<no term>");
}

} // namespace EditorFixture

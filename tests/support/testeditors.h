#pragma once
// The concrete editor the suites build on the frame: one view showing the current supplier's proxy.
#include <editorbehaviour.h>
#include <ruletableeditor.h>

#include <QAbstractItemModelTester>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QLabel;
class RuleTableView;

namespace KVX4RuleTable {
class RuleTableItemDelegate;
class SupplierModels;
}

namespace TestSupport {

// A small editor on the frame: its models come from the given factory through SupplierModels (each model
// and proxy gets a model tester), one view of the given table name shows the current supplier, the
// shared behaviour runs with the given constants, an information label and a count label sit above the
// view. The slots of the frame are public here so the suites can call them; it also counts what the
// suites ask about (focusLost calls, model requests, applied suppliers, column fitting).
class HarnessEditor : public KVX4RuleTable::RuleTableEditor
{
    Q_OBJECT
public:
    using RuleTableModel = KVX4RuleTable::RuleTableModel;
    using Factory = std::function<std::unique_ptr<RuleTableModel>(HarnessEditor* editor, const QString& supplier)>;

    // The page index of the harness for focusLost, and the constants it runs with by default.
    static constexpr int OwnPage = 3;
    static KVX4RuleTable::EditorConstants defaultConstants();

    HarnessEditor(const QString& tableName, Factory factory,
                  const KVX4RuleTable::EditorConstants& constants = defaultConstants(), QWidget* parent = nullptr);
    ~HarnessEditor() override;

    QString getCurrentSupplier() override { return mCurrentSupplier; }
    KVX4DataDef::RuleType getCurrentType() override { return KVX4DataDef::ClassificationRules; }
    void infoText(const QString& text) override;
    // False for a supplier without a model (a change test builds none).
    bool dataHasChanged(const QString& supplier) override;
    // The supplier's model, made on first request.
    RuleTableModel* getTableModel(const QString& supplier, KVX4DataDef::RuleType type) override;
    KVX4RuleTable::RuleTableSortFilterProxyModel* getProxyTableModel(const QString& supplier) override;
    void deleteSupplier(const QString& supplier) override;
    void renameSupplierInEditors(const QString& oldName, const QString& newName) override;
    void updateTableForSupplier(const QString& supplier) override;
    RuleTableView* getCurrentView() override { return viewHidden ? nullptr : mView; }
    void updateFilterWidget(RuleTableView* view) override;

    // Makes the supplier's model when it has none and shows it; false when it cannot have one.
    bool showSupplier(const QString& supplier);
    RuleTableModel* registerModel(const QString& supplier);
    bool hasModel(const QString& supplier) const;
    KVX4RuleTable::SupplierModels& models() const { return *mModels; }
    KVX4RuleTable::EditorBehaviour& behaviour() const { return RuleTableEditor::behaviour(); }
    // The rule filter the models are loaded through: an empty text disables it.
    void setRuleFilter(const QString& text);
    void setAlignColumns(bool align) { mAlignColumns = align; }

    RuleTableView* view() const { return mView; }
    QLabel* infoLabel() const { return mInfoLabel; }
    QLabel* countLabel() const { return mCountLabel; }
    QWidget* parentEditor() const { return mParentEditor; }
    const QString& tableName() const { return mTableName; }

    // getCurrentView answers null while set.
    bool viewHidden = false;
    QList<int> focusLostCalls;
    int tableModelRequests = 0;
    int updateFilterWidgetCalls = 0;
    QStringList appliedSuppliers;

    using RuleTableEditor::on_clearFilterToolButton_clicked;
    using RuleTableEditor::onFilterLineEdit_textChanged;
    using RuleTableEditor::onParentEditor_setSupplierRequest;
    using RuleTableEditor::onRuleTableView_filterableItemListRequest;
    using RuleTableEditor::onRuleTableView_filterChangedNotification;
    using RuleTableEditor::onRuleTableView_filterClearedNotification;
    using RuleTableEditor::onRuleTableView_sortColumnRequest;
    using RuleTableEditor::parentViewer_unitsChanged;
    using RuleTableEditor::saveSupplierRequestSlot;

public slots:
    void focusLost(int currentIndex) override;

signals:
    void editCompleted(QString supplier);

protected:
    void applyAndReset(const QString& supplier, bool reset) override;

private slots:
    void setSupplierRequestSlot(const QString& supplier) override;

private:
    void applySupplier(const QString& supplier, bool reset);

    QString mTableName;
    KVX4RuleTable::SupplierModels* mModels = nullptr;
    RuleTableView* mView = nullptr;
    QLabel* mInfoLabel = nullptr;
    QLabel* mCountLabel = nullptr;
    std::vector<std::unique_ptr<QAbstractItemModelTester>> mTesters;
};

// A HarnessEditor factory: `make` makes the model for the editor (null: none), then the model's manager is made
// for the supplier and the editor is the units provider of model and manager. Null when either cannot be made.
using ModelMaker = std::function<std::unique_ptr<KVX4RuleTable::RuleTableModel>(HarnessEditor* editor)>;
HarnessEditor::Factory modelFactory(ModelMaker make);
// The same for a model class made with the editor as its only argument.
template <class Model>
HarnessEditor::Factory modelFactory()
{
    return modelFactory([](HarnessEditor* editor) -> std::unique_ptr<KVX4RuleTable::RuleTableModel> {
        return std::make_unique<Model>(editor);
    });
}

// Puts the delegate on the editor's view with the editor as its editor; its hint updates show in the
// editor's information label.
void installDelegate(HarnessEditor& editor, KVX4RuleTable::RuleTableItemDelegate* delegate);

} // namespace TestSupport

#pragma once
// Fixtures of the editor-frame suites: a fixture data root, a small manager and model, a delegate that
// edits term cells through value line edits, and a minimal concrete editor built on the frame
// (RuleTableEditor + EditorBehaviour) with one view and a model and proxy per supplier.
#include <capture.h>
#include <testeditors.h>
#include <testmanagers.h>

#include <editorbehaviour.h>
#include <kvx4_ruletable.h>
#include <kvx4_ruletablewidgets.h>
#include <rulefilter.h>
#include <ruletableeditor.h>
#include <ruletableitemdelegate.h>
#include <ruletablemodel.h>
#include <ruletablesortfilterproxymodel.h>
#include <ruletableview.h>

#include <gen_services.h>

#include <QAbstractItemModelTester>
#include <QLabel>
#include <QPointer>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

class QMessageBox;
class QTimer;

namespace EditorFixture {

using namespace KVX4RuleTable;

// Columns of TestManager.
using namespace TestSupport::AliasTermsColumns;

constexpr const char* kTable = "STANDARD";

// One rule set with the rows c1, c2 (editable) and c3 (not editable).
QByteArray ruleSetJson(const QString& prefix);
// A data root in a temporary folder with a classification rule set per supplier, made the service's root.
class DataRoot
{
public:
    explicit DataRoot(const QStringList& suppliers);
    ~DataRoot();
    bool isValid() const { return mValid; }
    QString path() const { return mDir.path(); }
    QString classificationFile(const QString& supplier) const;
    QByteArray fileContent(const QString& supplier) const;

private:
    QTemporaryDir mDir;
    bool mValid = false;
};

// A manager with one rule column (Alias) and three term columns (BaseType, Pitch, #Leads).
using TestManager = TestSupport::AliasTermsManager;

// The classification-kind model of TestManager; every cell is editable.
using TestModel = TestSupport::EditableModel;

// Edits term cells with value line edits (lengths in the editor's display units).
class TestDelegate : public RuleTableItemDelegate
{
    Q_OBJECT
public:
    TestDelegate(QObject* parent, RuleTableView* view);
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
};

// The smallest concrete editor on the frame: one view showing the current supplier's proxy.
class TestEditor : public TestSupport::SupplierTablesEditor
{
    Q_OBJECT
public:
    static constexpr int OwnPage = 3;

    explicit TestEditor(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~TestEditor() override;

    void setCountText() override;
    void infoText(const QString& text) override;
    RuleTableModel* getTableModel(const QString& supplier, KVX4DataDef::RuleType type) override;
    void updateTableForSupplier(const QString& supplier) override;
    RuleTableView* getCurrentView() override { return viewHidden ? nullptr : mView; }
    void setUnits(const BrimelGenerics::Units::UnitsEnum& units) override;

    RuleTableModel* registerModel(const QString& supplier) override;
    void updateTable(const QString& supplier);
    EditorBehaviour& behaviour();
    TestDelegate* delegate() const { return mDelegate; }
    QLabel* infoLabel() const { return mInfoLabel; }
    QLabel* countLabel() const { return mCountLabel; }
    void setAlignColumns(bool align) { mAlignColumns = align; }
    QWidget* parentEditor() const { return mParentEditor; }

    // getCurrentView answers null while set.
    bool viewHidden = false;
    QList<int> focusLostCalls;
    int tableModelRequests = 0;
    QStringList appliedSuppliers;

public slots:
    void focusLost(int currentIndex) override;
    void onParentEditor_setSupplierRequest(const QString& supplier);
    void saveSupplierRequestSlot(const QString& supplier);
    void parentViewer_unitsChanged(gen_units_enum units);
    void onFilterLineEdit_textChanged(const QString& text);
    void onRuleTableView_filterableItemListRequest(int column, QStringList& itemList);
    void onRuleTableView_sortColumnRequest(int column, int order);
    void onRuleTableView_filterChangedNotification(int column, QStringList& selectedItems);
    void onRuleTableView_filterClearedNotification(int column);
    void on_clearFilterToolButton_clicked();

signals:
    void editCompleted(QString supplier);

protected:
    void closeEvent(QCloseEvent* event) override;
    void applyAndReset(const QString& supplier, bool reset) override;

private slots:
    void setSupplierRequestSlot(const QString& supplier) override;

private:
    class Behaviour;
    void applySupplierNow(const QString& supplier, bool reset);

    TestDelegate* mDelegate = nullptr;
    QLabel* mInfoLabel = nullptr;
    QLabel* mCountLabel = nullptr;
    std::unique_ptr<Behaviour> mBehaviour;
};

// A host widget that drives supplier selection.
class ParentEditor : public QWidget
{
    Q_OBJECT
signals:
    void setSupplierRequest(const QString& supplier);
};

// Answers every modal box that opens with a button and remembers what it asked.
class BoxAnswerer : public QObject
{
    Q_OBJECT
public:
    explicit BoxAnswerer(int button);
    ~BoxAnswerer() override;
    int asked() const { return mTexts.size(); }
    QStringList texts() const { return mTexts; }
    QStringList titles() const { return mTitles; }

private:
    void poll();

    int mButton;
    QTimer* mTimer;
    QPointer<QMessageBox> mLast;
    QStringList mTexts;
    QStringList mTitles;
};

// Captures log lines and error boxes while alive.
using TestSupport::Capture;

// The condition of a supplier's stored classification rule set (null when absent).
const BrimelGenerics::Condition* storedCondition(const QString& supplier, const QString& condition);
// The term value text of a row of a manager.
QString termValue(RuleTableManager& manager, int row, const QString& term);

} // namespace EditorFixture

#pragma once
// Fixtures of the editor-frame suites: a fixture data root, a small manager and model, a delegate that
// edits term cells through value line edits, and a minimal concrete editor built on the frame
// (RuleTableEditor + EditorBehaviour) with one view and a model and proxy per supplier.
#include <capture.h>
#include <testeditors.h>
#include <testhost.h>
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
class DataRoot : public TestSupport::DataRoot
{
public:
    explicit DataRoot(const QStringList& suppliers);
    QString classificationFile(const QString& supplier) const;
    QByteArray fileContent(const QString& supplier) const;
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

// The harness editor over TestModel with the TestDelegate; every supplier of the data root gets its model
// and the first one is shown.
class TestEditor : public TestSupport::HarnessEditor
{
    Q_OBJECT
public:
    static constexpr int OwnPage = HarnessEditor::OwnPage;

    explicit TestEditor(QWidget* parent = nullptr);
    ~TestEditor() override;

    // Shows the supplier (the harness's showSupplier).
    void updateTable(const QString& supplier) { showSupplier(supplier); }
    TestDelegate* delegate() const { return mDelegate; }

private:
    TestDelegate* mDelegate = nullptr;
};

// The host side: the parent editor's signals and answers to question boxes.
using ParentEditor = TestSupport::Host;
using TestSupport::BoxAnswerer;

// Captures log lines and error boxes while alive.
using TestSupport::Capture;

// The condition of a supplier's stored classification rule set (null when absent).
const BrimelGenerics::Condition* storedCondition(const QString& supplier, const QString& condition);
// The term value text of a row of a manager.
QString termValue(RuleTableManager& manager, int row, const QString& term);

} // namespace EditorFixture

// Rule sets shared between the service and the editors: an edit never shows in what the service hands
// out before it is applied, a stored set never changes under the service when the editor goes on
// editing, and another editor opened on the same set keeps what it opened.
#include <testhost.h>

#include <cmpclasseditor.h>
#include <dprseditor.h>
#include <ruletableeditor.h>
#include <ruletableitemdelegate.h>
#include <ruletablemanager.h>
#include <ruletablemodel.h>
#include <ruletablesortfilterproxymodel.h>
#include <ruletableview.h>
#include <solderingeditor.h>

#include <brimel_rule_set_json.h>
#include <gen_gui.h>
#include <kvx4_datadef.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QVBoxLayout>
#include <QtTest>
#include <functional>
#include <memory>

using namespace KVX4RuleTable;

namespace {

using MakeEditor = std::function<RuleTableEditor*(QWidget* host)>;
// One edit of the shown table; `round` tells the first edit from the one after the store.
using Edit = std::function<bool(RuleTableEditor& editor, int round)>;

KVX4DataDef::SingleToneManager* service()
{
    return KVX4DataDef::SingleToneManager::GetInstance();
}

QByteArray written(const BrimelGenerics::LeadRulesSet* set)
{
    return set ? BrimelGenerics::RuleSetJson::toJson(*set) : QByteArray("(none)");
}

// An editor as a host embeds it.
struct Embedded
{
    explicit Embedded(const MakeEditor& make)
    {
        auto* layout = new QVBoxLayout(&host);
        editor = make(&host);
        layout->addWidget(editor);
        editor->setParent(static_cast<QWidget*>(&host));
        host.resize(1280, 800);
        host.show();
        ok = QTest::qWaitForWindowExposed(&host) && editor->getCurrentView()
             && editor->getCurrentView()->getRuleTableModel();
        if (ok)
            tester = std::make_unique<QAbstractItemModelTester>(editor->getCurrentView()->getRuleTableModel(),
                                                                QAbstractItemModelTester::FailureReportingMode::QtTest);
    }
    std::shared_ptr<RuleTableManager> manager() const
    {
        return editor->getCurrentView()->getRuleTableModel()->getRuleTableManager();
    }

    TestSupport::Host host;
    RuleTableEditor* editor = nullptr;
    std::unique_ptr<QAbstractItemModelTester> tester;
    bool ok = false;
};

// Types `text` into the first row's cell under `title`, as its cell editor commits it.
Edit typing(const QString& title, const QStringList& texts)
{
    return [title, texts](RuleTableEditor& editor, int round) {
        RuleTableView* view = editor.getCurrentView();
        QAbstractItemModel* proxy = view->model();
        auto* delegate = qobject_cast<RuleTableItemDelegate*>(view->itemDelegate());
        for (int column = 0; delegate && column < proxy->columnCount(); ++column) {
            if (proxy->headerData(column, Qt::Horizontal).toString() != title)
                continue;
            const QModelIndex source = view->getProxyModel()->mapToSource(proxy->index(0, column));
            const QString& text = texts.at(round);
            if (!delegate->typedTextProblem(source, text).isEmpty())
                return false;
            delegate->storeTypedText(source, text);
            return true;
        }
        return false;
    };
}

// Moves the first row below the second, as a drag does; the rows' priorities change in the set.
Edit movingFirstRow()
{
    return [](RuleTableEditor& editor, int) {
        RuleTableModel* model = editor.getCurrentView()->getRuleTableModel();
        if (model->rowCount() < 2)
            return false;
        model->moveRow(0, 1);
        return true;
    };
}

} // namespace

Q_DECLARE_METATYPE(MakeEditor)
Q_DECLARE_METATYPE(Edit)

class TstSharedRuleSets : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { gui__x_windows_set_off(true); }
    void cleanup() { QApplication::closeAllWindows(); }

    void storesStayApart_data();
    void storesStayApart();
};

void TstSharedRuleSets::storesStayApart_data()
{
    QTest::addColumn<MakeEditor>("make");
    QTest::addColumn<Edit>("edit");
    const MakeEditor classification = [](QWidget* host) { return new CmpClassEditor(host); };
    const MakeEditor soldering = [](QWidget* host) { return new SolderingEditor(host); };
    const MakeEditor dprs = [](QWidget* host) { return new DprsEditor(host); };
    QTest::newRow("classification term") << classification << typing("EDA Name", {"*first*", "*second*"});
    QTest::newRow("classification row move") << classification << movingFirstRow();
    QTest::newRow("soldering rename") << soldering << typing("Name", {"first name", "second name"});
    QTest::newRow("soldering row move") << soldering << movingFirstRow();
    QTest::newRow("dprs term") << dprs << typing("Refdes", {"R1*", "R2*"});
    QTest::newRow("dprs row move") << dprs << movingFirstRow();
}

void TstSharedRuleSets::storesStayApart()
{
    QFETCH(MakeEditor, make);
    QFETCH(Edit, edit);
    TestSupport::BundledRoot root;
    QVERIFY(root.isValid());

    Embedded shown(make);
    QVERIFY(shown.ok);
    Embedded other(make); // another editor on the same rule sets
    QVERIFY(other.ok);
    const QString supplier = shown.editor->getCurrentSupplier();
    const KVX4DataDef::RuleType kind = shown.editor->getCurrentType();
    const QByteArray opened = written(service()->getRuleSet(supplier, kind));
    QVERIFY(opened != "(none)");
    QCOMPARE(written(&shown.manager()->getRuleSet()), opened);

    // Before the store: the service and the other editor hand out what was opened.
    QVERIFY(edit(*shown.editor, 0));
    QVERIFY(written(&shown.manager()->getRuleSet()) != opened || shown.editor->dataHasChanged(supplier));
    QCOMPARE(written(service()->getRuleSet(supplier, kind)), opened);
    QCOMPARE(written(&other.manager()->getRuleSet()), opened);

    shown.editor->applyEditorData();
    const BrimelGenerics::LeadRulesSet* held = service()->getRuleSet(supplier, kind);
    const QByteArray stored = written(held);
    QVERIFY(stored != opened);
    QCOMPARE(stored, written(&shown.manager()->getRuleSet()));
    QCOMPARE(written(&other.manager()->getRuleSet()), opened);

    // Editing on after the store: the stored set stays as it was stored.
    QVERIFY(edit(*shown.editor, 1));
    QCOMPARE(service()->getRuleSet(supplier, kind), held);
    QCOMPARE(written(held), stored);
    QCOMPARE(written(&other.manager()->getRuleSet()), opened);

    // Stored again, the service has the new edit and the other editor still what it opened.
    shown.editor->applyEditorData();
    const QByteArray again = written(service()->getRuleSet(supplier, kind));
    QVERIFY(again != stored);
    QCOMPARE(again, written(&shown.manager()->getRuleSet()));
    QCOMPARE(written(&other.manager()->getRuleSet()), opened);
}

QTEST_MAIN(TstSharedRuleSets)
#include "tst_shared_rule_sets.moc"

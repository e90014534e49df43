// The DPRS cell editors: the editor and hint of every kind of cell, combo boxes with and without the
// empty item, values a combo box does not offer, text cells of up to 255 characters, lengths in mil and
// mm, and edits in sorted and filtered views landing on the row the user sees.
#include "dprs_fixture.h"

#include <gen_services.h>
#include <kvx4_datadef.h>
#include <lineedit.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QtTest>

using namespace DprsFixture;

namespace {

const QString kAlphaName = QString::fromLatin1(kAlpha);

// The DPRS test editor with the DPRS cell editors on its view, showing Alpha.
struct DelegateEditor
{
    // Wires the delegate's hint signal to the editor's info label, which editorAndHint reads
    // later. The delegate is set on the view before the window is shown, so the first cell a test
    // opens already gets a DPRS cell editor.
    explicit DelegateEditor(RuleType type) : editor(type)
    {
        delegate = new DprsTableItemDelegate(&editor, editor.view());
        delegate->setEditor(&editor);
        editor.view()->setItemDelegate(delegate);
        QObject::connect(delegate, &RuleTableItemDelegate::infoTextUpdate, &editor,
                         [this](const QString& text) { editor.infoText(text); });
        editor.resize(1200, 500);
        editor.show();
        // A failed QVERIFY would leave just this constructor and the test would run on, so the
        // outcome is kept in a flag that each test checks first. When the supplier cannot be
        // shown, the wait for the window is skipped and the flag stays false.
        shown = editor.showSupplier(kAlphaName) && QTest::qWaitForWindowExposed(&editor);
    }

    RuleTableView* view() const { return editor.view(); }
    int column(const QString& name) const { return editor.manager()->getColumnIndex(name); }
    // Takes a row of the source model, such as PartsRow, and gives the index where the view shows
    // it. Sorting or filtering moves the proxy row, while the source row keeps naming the same
    // condition.
    QModelIndex proxyIndex(int sourceRow, const QString& columnName) const
    {
        return editor.proxy()->mapFromSource(editor.model()->index(sourceRow, column(columnName)));
    }
    // Opens the cell editor of a view index; null when none opens.
    QWidget* open(const QModelIndex& index)
    {
        view()->setCurrentIndex(index);
        view()->edit(index);
        QWidget* found = nullptr;
        // The view does not hand out its open editor, so it is looked up among the viewport's
        // children. An editor closed earlier is hidden and may still wait for its deletion, which
        // is why invisible widgets are passed over.
        for (QWidget* candidate : view()->viewport()->findChildren<QWidget*>()) {
            if (candidate->isVisible() && (qobject_cast<QComboBox*>(candidate) || qobject_cast<QLineEdit*>(candidate)))
                found = candidate;
        }
        return found;
    }
    // Return in the open editor commits it and closes it (the view does so once events are processed).
    static void commit(QWidget* editor)
    {
        QTest::keyClick(editor, Qt::Key_Return);
        // The Return key just queues the commit, so without this call the model would still hold
        // the old value. The editor may be gone afterwards; callers open the cell again to get a
        // new pointer.
        QCoreApplication::processEvents();
    }

    DprsTestEditor editor;
    DprsTableItemDelegate* delegate = nullptr;
    bool shown = false;
};

QStringList comboItems(const QComboBox* comboBox)
{
    QStringList items;
    for (int i = 0; i < comboBox->count(); ++i)
        items << comboBox->itemText(i);
    return items;
}

// The row is a source row and must exist. A null result means the condition has no term of that
// name, which differs from a term with an empty value. An edit can remove the term, so tests fetch
// the pointer again after each commit instead of reusing it.
const BrimelGenerics::Term* termOf(DprsTableManager& manager, int row, const QString& name)
{
    return manager.getConditions().at(row)->getTerm(name);
}

} // namespace

class TstDprsDelegate : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { gui__x_windows_set_off(true); }
    void cleanup() { QApplication::closeAllWindows(); }

    void editorAndHint_data();
    void editorAndHint();
    void emptyItemRemovesTerm();
    void unofferedValueKept_data();
    void unofferedValueKept();
    void textCellTakes255Characters();
    void lengthsStoredInInches_data();
    void lengthsStoredInInches();
    void emptiedValueCellIsCleared_data();
    void emptiedValueCellIsCleared();
    void sortedAndFilteredEditSeenRow_data();
    void sortedAndFilteredEditSeenRow();
    void failedEditorIsReported();
};

// The rule type travels as its number and is cast back to RuleType in the test. An empty item list
// marks the rows whose editor is a line edit; the combo box checks are skipped for them.
void TstDprsDelegate::editorAndHint_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("widget");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QStringList>("items");
    const QString options = QStringLiteral("Select from availabe options from drop down list");
    const QString number = QStringLiteral("Enter number ");
    const QString text = QStringLiteral("Enter text up to 255 symbols long");
    QTest::newRow("rule option: no empty item")
        << 0 << "Shield" << "QComboBox" << options << QStringList{"Yes", "No"};
    QTest::newRow("term option: empty item first")
        << 0 << "MountType" << "QComboBox" << options << QStringList{"", "A", "B", "C"};
    // Number cells must open a LineEdit and text cells a plain QLineEdit. The test compares the
    // exact class name, so a subclass does not pass for its base.
    QTest::newRow("rule count") << 0 << "Fiducial#" << "LineEdit" << number << QStringList();
    QTest::newRow("rule length") << 0 << "Fiducial Distance" << "LineEdit" << number << QStringList();
    QTest::newRow("term count") << 2 << "#Leads" << "LineEdit" << number << QStringList();
    QTest::newRow("term length") << 2 << "Height" << "LineEdit" << number << QStringList();
    QTest::newRow("text type 5") << 1 << "Padstack" << "QLineEdit" << text << QStringList();
    QTest::newRow("text type 9") << 5 << "Symbol" << "QLineEdit" << text << QStringList();
    QTest::newRow("holes rule option") << 4 << "Mounting" << "QComboBox" << options << QStringList{"Yes", "No"};
}

void TstDprsDelegate::editorAndHint()
{
    QFETCH(int, type);
    QFETCH(QString, column);
    QFETCH(QString, widget);
    QFETCH(QString, hint);
    QFETCH(QStringList, items);
    FixtureRoot root;
    QVERIFY(root.isValid());
    DelegateEditor fixture{RuleType(type)};
    QVERIFY(fixture.shown);
    QVERIFY(fixture.column(column) >= 0);

    QWidget* editor = fixture.open(fixture.proxyIndex(PartsRow, column));
    QVERIFY(editor);
    QCOMPARE(QString::fromLatin1(editor->metaObject()->className()), widget);
    QCOMPARE(fixture.editor.infoLabel()->text(), hint);
    if (auto* comboBox = qobject_cast<QComboBox*>(editor)) {
        // The cell's value ("A;B" in term cells) is offered too, selected.
        QStringList expected = items;
        const QString value = fixture.proxyIndex(PartsRow, column).data().toString();
        // A value outside the options is expected as one more item at the end: with "A;B" in the
        // cell, the list "", A, B, C becomes "", A, B, C, "A;B". A value already on the list is
        // not added twice.
        if (!expected.contains(value))
            expected << value;
        QCOMPARE(comboItems(comboBox), expected);
        QCOMPARE(comboBox->currentText(), value);
        QVERIFY(comboBox->view()->minimumWidth() >= 20);
    }
    // The line edit must open with the cell's display text unchanged, any unit suffix or trailing
    // space included.
    if (auto* lineEdit = qobject_cast<QLineEdit*>(editor))
        QCOMPARE(lineEdit->text(), fixture.proxyIndex(PartsRow, column).data().toString());
    // Leaving the cell takes the hint away.
    DelegateEditor::commit(editor);
    QCOMPARE(fixture.editor.infoLabel()->text(), QString());
}

void TstDprsDelegate::emptyItemRemovesTerm()
{
    FixtureRoot root;
    QVERIFY(root.isValid());
    DelegateEditor fixture{KVX4DataDef::ComponentRules};
    QVERIFY(fixture.shown);
    const auto manager = fixture.editor.manager();
    // The term has to be there at the start; otherwise the null check after the commit would pass
    // without anything having been removed.
    QVERIFY(termOf(*manager, PartsRow, "MountType"));
    QSignalSpy changed(&fixture.editor, SIGNAL(dataChangedRequest(QString, bool)));

    auto* comboBox = qobject_cast<QComboBox*>(fixture.open(fixture.proxyIndex(PartsRow, "MountType")));
    QVERIFY(comboBox);
    // Item 0 is the empty item that term cells list ahead of their options. Committing it must
    // drop the term itself and not leave one with an empty value.
    comboBox->setCurrentIndex(0);
    DelegateEditor::commit(comboBox);
    QCOMPARE(termOf(*manager, PartsRow, "MountType"), nullptr);
    QCOMPARE(fixture.proxyIndex(PartsRow, "MountType").data().toString(), QString());
    QVERIFY(fixture.editor.model()->isModified());
    // Removing the term counts as one edit, so the change request must come exactly once.
    QCOMPARE(changed.size(), 1);

    // Another option is stored as chosen.
    comboBox = qobject_cast<QComboBox*>(fixture.open(fixture.proxyIndex(Parts0Row, "Shield")));
    QVERIFY(comboBox);
    // Shield is empty in Parts0, so this choice adds a rule. The box is not typed into:
    // setCurrentText selects the item with this text, and without such an item the selection would
    // stay as it was.
    comboBox->setCurrentText(QStringLiteral("Yes"));
    DelegateEditor::commit(comboBox);
    QVERIFY(rowRules(*manager, Parts0Row).contains("Shield=Yes"));
}

void TstDprsDelegate::unofferedValueKept_data()
{
    // QTest checks each value against the type of its column, so the row constants of the enum are
    // cast to int in the rows below.
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("shown");
    // "A;B" is two options at once: no single item offers it.
    QTest::newRow("multi-value term") << int(PartsRow) << "Package Type" << "A;B";
    QTest::newRow("empty rule cell") << int(Parts0Row) << "Shield" << "";
    QTest::newRow("empty term cell") << int(BareRow) << "MountType" << "";
}

// Opens a cell whose value is several options or empty and commits it untouched. That has to
// change nothing at each level: the rules, the term, the text shown, the row's mark, the model's
// modified state and the change signal.
void TstDprsDelegate::unofferedValueKept()
{
    QFETCH(int, row);
    QFETCH(QString, column);
    QFETCH(QString, shown);
    FixtureRoot root;
    QVERIFY(root.isValid());
    DelegateEditor fixture{KVX4DataDef::ComponentRules};
    QVERIFY(fixture.shown);
    const auto manager = fixture.editor.manager();
    const QStringList rulesBefore = rowRules(*manager, row);
    const BrimelGenerics::Term* term = termOf(*manager, row, column);
    // The marker tells a missing term from one with an empty value. In the Bare row a commit that
    // created an empty term would still show "", and this comparison is what would notice it.
    const QString termBefore = term ? term->getStrValue() : QStringLiteral("<none>");
    QSignalSpy changed(&fixture.editor, SIGNAL(dataChangedRequest(QString, bool)));

    auto* comboBox = qobject_cast<QComboBox*>(fixture.open(fixture.proxyIndex(row, column)));
    QVERIFY(comboBox);
    QCOMPARE(comboBox->currentText(), shown);
    DelegateEditor::commit(comboBox);

    QCOMPARE(rowRules(*manager, row), rulesBefore);
    term = termOf(*manager, row, column);
    QCOMPARE(term ? term->getStrValue() : QStringLiteral("<none>"), termBefore);
    QCOMPARE(fixture.proxyIndex(row, column).data().toString(), shown);
    QVERIFY(!manager->isRowChanged(fixture.editor.model()->index(row, 0)));
    QVERIFY(!fixture.editor.model()->isModified());
    QCOMPARE(changed.size(), 0);
}

void TstDprsDelegate::textCellTakes255Characters()
{
    FixtureRoot root;
    QVERIFY(root.isValid());
    DelegateEditor fixture{KVX4DataDef::ComponentRules};
    QVERIFY(fixture.shown);
    auto* lineEdit = qobject_cast<QLineEdit*>(fixture.open(fixture.proxyIndex(PartsRow, "Refdes")));
    QVERIFY(lineEdit);
    lineEdit->selectAll();
    QTest::keyClick(lineEdit, Qt::Key_Delete);
    // The cell was emptied first, so the length counts typed characters alone: 256 keys go in, the
    // last one is refused and 255 stay.
    QTest::keyClicks(lineEdit, QString(256, QLatin1Char('r')));
    QCOMPARE(lineEdit->text().size(), 255);
    DelegateEditor::commit(lineEdit);
    QCOMPARE(termOf(*fixture.editor.manager(), PartsRow, "Refdes")->getStrValue(), QString(255, QLatin1Char('r')));
}

void TstDprsDelegate::lengthsStoredInInches_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<int>("units");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("Height mil") << "Height" << 0 << "60" << "0.06" << "60 mil";
    QTest::newRow("Height mm") << "Height" << 1 << "1.524" << "0.06" << "1.524 mm";
    QTest::newRow("Height mm typed as mil") << "Height" << 1 << "60mil" << "0.06" << "1.524 mm";
    QTest::newRow("Fiducial Distance mil") << "Fiducial Distance" << 0 << "150" << "0.15" << "150 mil";
    QTest::newRow("Fiducial Distance mm") << "Fiducial Distance" << 1 << "3.81" << "0.15" << "3.81 mm";
}

void TstDprsDelegate::lengthsStoredInInches()
{
    QFETCH(QString, column);
    QFETCH(int, units);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    FixtureRoot root;
    QVERIFY(root.isValid());
    DelegateEditor fixture{KVX4DataDef::ComponentRules};
    QVERIFY(fixture.shown);
    fixture.editor.setUnits(BrimelGenerics::Units::UnitsEnum(units));
    const auto manager = fixture.editor.manager();
    // Height is held as a term and Fiducial Distance as a rule, so the stored value has to be read
    // from a different place for each.
    const bool rule = manager->isRuleColumn(fixture.editor.model()->index(PartsRow, fixture.column(column)));
    auto storedValue = [&] {
        if (!rule)
            return termOf(*manager, PartsRow, column)->getStrValue();
        // Rules come as "name=value" text. For "Fiducial Distance=0.15" the name has 17
        // characters, so mid(18) gives "0.15". Matching the "=" too keeps a longer name with the
        // same beginning from being taken.
        for (const QString& entry : rowRules(*manager, PartsRow)) {
            if (entry.startsWith(column + QLatin1Char('=')))
                return entry.mid(column.size() + 1);
        }
        return QStringLiteral("<none>");
    };
    const QString before = storedValue();

    // Opened and left in either units: the inches stay as they are.
    QWidget* editor = fixture.open(fixture.proxyIndex(PartsRow, column));
    QVERIFY(qobject_cast<LineEdit*>(editor));
    DelegateEditor::commit(editor);
    // The display text must not be converted back and stored when nobody typed, or rounding in mil
    // or mm could shift the inches a little with each visit to the cell.
    QCOMPARE(storedValue(), before);
    QVERIFY(!fixture.editor.model()->isModified());

    auto* lineEdit = qobject_cast<LineEdit*>(fixture.open(fixture.proxyIndex(PartsRow, column)));
    QVERIFY(lineEdit);
    lineEdit->selectAll();
    QTest::keyClick(lineEdit, Qt::Key_Delete);
    QTest::keyClicks(lineEdit, typed);
    DelegateEditor::commit(lineEdit);
    QCOMPARE(storedValue(), stored);
    QCOMPARE(fixture.proxyIndex(PartsRow, column).data().toString(), shown);
}

void TstDprsDelegate::emptiedValueCellIsCleared_data()
{
    QTest::addColumn<QString>("column");
    QTest::newRow("length rule") << "Fiducial Distance";
    QTest::newRow("count rule") << "Fiducial#";
    QTest::newRow("length term") << "Height";
}

void TstDprsDelegate::emptiedValueCellIsCleared()
{
    QFETCH(QString, column);
    FixtureRoot root;
    QVERIFY(root.isValid());
    DelegateEditor fixture{KVX4DataDef::ComponentRules};
    QVERIFY(fixture.shown);
    const auto manager = fixture.editor.manager();
    // The cell must hold something first, or clearing it would prove nothing.
    QVERIFY(!fixture.proxyIndex(PartsRow, column).data().toString().isEmpty());

    auto* lineEdit = qobject_cast<LineEdit*>(fixture.open(fixture.proxyIndex(PartsRow, column)));
    QVERIFY(lineEdit);
    lineEdit->selectAll();
    QTest::keyClick(lineEdit, Qt::Key_Delete);
    DelegateEditor::commit(lineEdit);
    // A cell without a value may still show blanks, as a count is displayed with a trailing space
    // ("3 "), so the text is trimmed before it is compared.
    QCOMPARE(fixture.proxyIndex(PartsRow, column).data().toString().trimmed(), QString());
    for (const QString& entry : rowRules(*manager, PartsRow))
        QVERIFY2(!entry.startsWith(column + QLatin1Char('=')), qPrintable(entry));
    // The column is either a rule or a term, so both places are searched and the one that does not
    // apply passes trivially.
    QVERIFY(!termOf(*manager, PartsRow, column));
    QVERIFY(fixture.editor.model()->isModified());
}

void TstDprsDelegate::sortedAndFilteredEditSeenRow_data()
{
    QTest::addColumn<bool>("filtered");
    QTest::newRow("sorted") << false;
    QTest::newRow("sorted and filtered") << true;
}

// Edits through the proxy index of the row on screen and then checks by source row, so a mix-up
// between the two numberings would change Parts0 or Bare instead of Parts.
void TstDprsDelegate::sortedAndFilteredEditSeenRow()
{
    QFETCH(bool, filtered);
    FixtureRoot root;
    QVERIFY(root.isValid());
    DelegateEditor fixture{KVX4DataDef::ComponentRules};
    QVERIFY(fixture.shown);
    RuleTableSortFilterProxyModel* proxy = fixture.editor.proxy();
    const int count = fixture.column("Fiducial#");
    // Ascending by "Fiducial#": Bare (""), Parts0 ("2"), Parts ("3").
    proxy->sort(count, Qt::AscendingOrder);
    QStringList expected{"Bare", "Parts0", "Parts"};
    if (filtered) {
        // Only the rows with a value left: Parts0, Parts.
        QStringList items;
        // The filter takes the list of values to keep. Taking the empty text out of the column's
        // values hides Bare and leaves "2" and "3".
        proxy->filterableItemList(count, items);
        items.removeAll(QString());
        proxy->setColumnFilter(count, items);
        proxy->invalidate();
        expected.removeFirst();
    }
    QCOMPARE(shownNames(proxy), expected);

    // Parts is view row 2 when sorted, and row 1 once the filter has hidden Bare.
    const int seen = expected.indexOf("Parts");
    auto* lineEdit = qobject_cast<LineEdit*>(fixture.open(proxy->index(seen, count)));
    QVERIFY(lineEdit);
    QCOMPARE(lineEdit->text(), QStringLiteral("3 "));
    lineEdit->selectAll();
    QTest::keyClick(lineEdit, Qt::Key_Delete);
    QTest::keyClicks(lineEdit, QStringLiteral("7"));
    DelegateEditor::commit(lineEdit);

    const auto manager = fixture.editor.manager();
    QVERIFY(rowRules(*manager, PartsRow).contains("Fiducial#=7"));
    // The text is compared with case, and Parts0 spells its rule in lower case, so this also shows
    // that its rule was left exactly as loaded.
    QVERIFY(rowRules(*manager, Parts0Row).contains("fiducial#=2"));
    QVERIFY(manager->isRowChanged(fixture.editor.model()->index(PartsRow, 0)));
    QVERIFY(!manager->isRowChanged(fixture.editor.model()->index(Parts0Row, 0)));
}

void TstDprsDelegate::failedEditorIsReported()
{
    // A view whose model is no rule table proxy: the cell editor cannot be made.
    QStandardItemModel model(1, 1);
    model.setData(model.index(0, 0), QVariant::fromValue<void*>(&model), RuleTableModel::ConditionRole);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    RuleTableView view;
    view.setModel(&model);
    DprsTableItemDelegate delegate(nullptr, &view);
    QWidget parent;
    Capture capture;
    QWidget* editor = delegate.createEditor(&parent, QStyleOptionViewItem(), model.index(0, 0));
    QCOMPARE(editor, nullptr);
    QCOMPARE(capture.boxes().size(), 1);
    QVERIFY(capture.logged("kvx4_dprstablewidgets"));
    // No override cursor may remain: one set while the editor is being made has to be restored on
    // the failure path too.
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

QTEST_MAIN(TstDprsDelegate)
#include "tst_dprs_delegate.moc"

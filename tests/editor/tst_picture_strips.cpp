// The picture strips of the classification and soldering editors follow the rows in the same call as
// the user's action: an edit that takes the last row of a checked value away, deleting and undoing the
// rows of a value, another column's filter, a supplier switch. Every step runs once with the event loop
// turning after it and once without; both give the same buttons and the same rows.
#include <testhost.h>

#include <cmpclassmanager.h>
#include <kvx4_listfilter.h>
#include <ruletableeditor.h>
#include <ruletablemanager.h>
#include <ruletablemodel.h>
#include <ruletablesortfilterproxymodel.h>
#include <solderingmanager.h>

#include <kvx4_datadef.h>

#include <QApplication>
#include <QHeaderView>
#include <QToolButton>
#include <QUndoStack>
#include <QtTest>

using namespace KVX4RuleTable;
using TestSupport::EditorKind;

class TstPictureStrips : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void checkedValueEditedAway_data();
    void checkedValueEditedAway();
    void deletedRowsAndUndo_data();
    void deletedRowsAndUndo();
    void draggedRowKeepsItsValue_data();
    void draggedRowKeepsItsValue();
    void otherColumnFilter_data();
    void otherColumnFilter();
    void supplierSwitch_data();
    void supplierSwitch();

private:
    void addRows();
    void makeEditor();
    // Lets the event loop turn when the row asks for it.
    void step();
    RuleTableView* view() const { return mEditor->getCurrentView(); }
    QAbstractItemModel* source() const { return view()->getSourceModel(); }
    QAbstractItemModel* proxy() const { return view()->model(); }
    ListFilterForFilterableTable* strip() const { return mEditor->findChild<ListFilterForFilterableTable*>(); }
    QToolButton* button(const QString& key) const;
    // Source rows holding the value in the strip's column, ignoring case.
    QList<int> rowsOf(const QString& key) const;
    // Keys of the buttons whose value has some rows, but not all.
    QStringList keysOfSomeRows() const;
    // "" when every button is enabled exactly while its value is among the rows that pass the filters of
    // the other columns, and a checked button only while enabled; else what differs.
    QString stripMismatch() const;
    QStringList checkedKeys() const;
    // Picks another value than the cell's in its list or choice editor and commits it, as Return does.
    bool commitOtherValue(const QModelIndex& index);

    std::unique_ptr<TestSupport::BundledRoot> mRoot;
    std::unique_ptr<TestSupport::Host> mHost;
    std::unique_ptr<RuleTableEditor> mEditor;
    bool mEventLoop = false;
};

void TstPictureStrips::init()
{
    mRoot = std::make_unique<TestSupport::BundledRoot>();
    QVERIFY(mRoot->isValid());
}

void TstPictureStrips::cleanup()
{
    if (mEditor)
        mEditor->applyEditorData();
    mEditor.reset();
    mHost.reset();
    mRoot.reset();
}

void TstPictureStrips::addRows()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("eventLoop");
    QTest::newRow("classification") << int(EditorKind::Classification) << false;
    QTest::newRow("classification, event loop between steps") << int(EditorKind::Classification) << true;
    QTest::newRow("soldering") << int(EditorKind::Soldering) << false;
    QTest::newRow("soldering, event loop between steps") << int(EditorKind::Soldering) << true;
}

void TstPictureStrips::makeEditor()
{
    QFETCH(int, kind);
    QFETCH(bool, eventLoop);
    mEventLoop = eventLoop;
    mHost = std::make_unique<TestSupport::Host>();
    mEditor = TestSupport::makeEditor(EditorKind(kind));
    QVERIFY(TestSupport::connectToHost(*mHost, *mEditor));
    mEditor->resize(1280, 800);
    mEditor->show();
    QVERIFY(QTest::qWaitForWindowExposed(mEditor.get()));
    QVERIFY(strip() && !strip()->buttons().isEmpty());
    QCOMPARE(stripMismatch(), QString());
}

void TstPictureStrips::step()
{
    if (mEventLoop) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

QToolButton* TstPictureStrips::button(const QString& key) const
{
    for (QToolButton* candidate : strip()->buttons()) {
        if (ListFilterForFilterableTable::buttonKey(candidate->text()) == key)
            return candidate;
    }
    return nullptr;
}

QList<int> TstPictureStrips::rowsOf(const QString& key) const
{
    QList<int> rows;
    for (int row = 0; row < source()->rowCount(); ++row) {
        if (source()->index(row, strip()->column()).data().toString().compare(key, Qt::CaseInsensitive) == 0)
            rows << row;
    }
    return rows;
}

QStringList TstPictureStrips::keysOfSomeRows() const
{
    QStringList keys;
    for (QToolButton* each : strip()->buttons()) {
        const QString key = ListFilterForFilterableTable::buttonKey(each->text());
        const int rows = rowsOf(key).size();
        if (rows > 0 && rows < source()->rowCount())
            keys << key;
    }
    return keys;
}

QString TstPictureStrips::stripMismatch() const
{
    auto* filters = qobject_cast<FilterProxyModel*>(proxy());
    QSet<QString> present;
    for (int row = 0; row < source()->rowCount(); ++row) {
        bool passes = true;
        for (int column : filters->filteredColumns()) {
            if (column != strip()->column())
                passes = passes && filters->columnFilter(column).contains(source()->index(row, column).data().toString());
        }
        if (passes)
            present.insert(source()->index(row, strip()->column()).data().toString().toUpper());
    }
    QStringList wrong;
    for (QToolButton* each : strip()->buttons()) {
        const QString key = ListFilterForFilterableTable::buttonKey(each->text());
        if (each->isEnabled() != present.contains(key) || (each->isChecked() && !each->isEnabled()))
            wrong << QStringLiteral("%1 %2%3").arg(key, each->isEnabled() ? "enabled" : "disabled",
                                                 each->isChecked() ? " checked" : "");
    }
    return wrong.join(", ");
}

QStringList TstPictureStrips::checkedKeys() const
{
    QStringList keys;
    for (QToolButton* each : strip()->buttons()) {
        if (each->isChecked())
            keys << ListFilterForFilterableTable::buttonKey(each->text());
    }
    return keys;
}

bool TstPictureStrips::commitOtherValue(const QModelIndex& index)
{
    const QString before = index.data().toString().trimmed();
    view()->setCurrentIndex(index);
    view()->edit(index);
    QWidget* open = view()->indexWidget(index);
    const bool chosen = TestSupport::chooseAnotherValue(open, before);
    if (!open)
        return false;
    QAbstractItemDelegate* delegate = view()->itemDelegate(index);
    if (chosen)
        QMetaObject::invokeMethod(delegate, "commitData", Q_ARG(QWidget*, open));
    QMetaObject::invokeMethod(delegate, "closeEditor", Q_ARG(QWidget*, open),
                              Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
    return chosen;
}

void TstPictureStrips::checkedValueEditedAway_data()
{
    addRows();
}

// The last row of the checked value takes another value: the button goes off and the column's filter
// with it, so every row shows; not later, when some timer fires.
void TstPictureStrips::checkedValueEditedAway()
{
    makeEditor();
    QString key;
    for (QToolButton* each : strip()->buttons()) {
        const QString candidate = ListFilterForFilterableTable::buttonKey(each->text());
        if (!rowsOf(candidate).isEmpty() && (key.isEmpty() || rowsOf(candidate).size() < rowsOf(key).size()))
            key = candidate;
    }
    QVERIFY(!key.isEmpty());
    QTest::mouseClick(button(key), Qt::LeftButton);
    step();
    QCOMPARE(checkedKeys(), QStringList{key});
    while (rowsOf(key).size() > 1) {
        QCOMPARE(proxy()->rowCount(), rowsOf(key).size());
        QVERIFY(commitOtherValue(proxy()->index(0, strip()->column())));
        step();
        QCOMPARE(checkedKeys(), QStringList{key});
    }
    QCOMPARE(proxy()->rowCount(), 1);

    const int row = rowsOf(key).first();
    QVERIFY(commitOtherValue(proxy()->index(0, strip()->column())));
    QVERIFY(source()->index(row, strip()->column()).data().toString().compare(key, Qt::CaseInsensitive) != 0);
    QCOMPARE(stripMismatch(), QString());
    QVERIFY(!button(key)->isEnabled());
    QCOMPARE(checkedKeys(), QStringList());
    QVERIFY(!view()->isColumnFiltered(strip()->column()));
    QCOMPARE(proxy()->rowCount(), source()->rowCount());
    step();
    QCOMPARE(stripMismatch(), QString());
    QCOMPARE(proxy()->rowCount(), source()->rowCount());

    // Undone, the value is back, unchecked.
    view()->getRuleTableModel()->undoStack()->undo();
    step();
    QVERIFY(button(key)->isEnabled());
    QCOMPARE(stripMismatch(), QString());
}

void TstPictureStrips::deletedRowsAndUndo_data()
{
    addRows();
}

// Deleting every row of a value turns its button off; a click on it then filters nothing away. Undo
// turns it on again; deleting the rows of a checked value also drops the column's filter.
void TstPictureStrips::deletedRowsAndUndo()
{
    makeEditor();
    QString key;
    for (const QString& candidate : keysOfSomeRows()) {
        const QList<int> rows = rowsOf(candidate);
        view()->selectSourceRows(rows);
        TestSupport::BoxAnswerer answerer(QMessageBox::Ok);
        if (view()->deleteSelectedRows().done) {
            key = candidate;
            break;
        }
    }
    QVERIFY2(!key.isEmpty(), "no value whose rows can be deleted");
    step();
    QVERIFY(rowsOf(key).isEmpty());
    QVERIFY(!button(key)->isEnabled());
    QCOMPARE(stripMismatch(), QString());
    QTest::mouseClick(button(key), Qt::LeftButton);
    step();
    QCOMPARE(proxy()->rowCount(), source()->rowCount());

    view()->getRuleTableModel()->undoStack()->undo();
    step();
    QVERIFY(button(key)->isEnabled());
    QCOMPARE(stripMismatch(), QString());

    // Checked, then its rows deleted: no row hides behind a filter to a value the table lacks.
    QTest::mouseClick(button(key), Qt::LeftButton);
    step();
    QCOMPARE(proxy()->rowCount(), rowsOf(key).size());
    view()->selectAll();
    {
        TestSupport::BoxAnswerer answerer(QMessageBox::Ok);
        QVERIFY(view()->deleteSelectedRows().done);
    }
    step();
    QCOMPARE(checkedKeys(), QStringList());
    QVERIFY(!view()->isColumnFiltered(strip()->column()));
    QCOMPARE(proxy()->rowCount(), source()->rowCount());
    QCOMPARE(stripMismatch(), QString());
}

void TstPictureStrips::draggedRowKeepsItsValue_data()
{
    addRows();
}

// A dragged row takes its value along: deleting the rows of that value afterwards turns its button off
// and leaves the others as the rows say.
void TstPictureStrips::draggedRowKeepsItsValue()
{
    makeEditor();
    // The first row of a value dragged to the end of the table: the rows after it, of other values, move up.
    const QString key = keysOfSomeRows().value(0);
    QVERIFY(!key.isEmpty());
    const QList<int> rowsBefore = rowsOf(key);
    const int last = source()->rowCount() - 1;
    {
        TestSupport::BoxAnswerer answerer(QMessageBox::Ok);
        view()->verticalHeader()->moveSection(rowsBefore.first(), last);
    }
    step();
    if (rowsOf(key) == rowsBefore)
        QSKIP("this editor drags a row only among the rows of its own value, which moves no other value");
    QCOMPARE(stripMismatch(), QString());
    view()->selectSourceRows(rowsOf(key));
    {
        TestSupport::BoxAnswerer answerer(QMessageBox::Ok);
        QVERIFY(view()->deleteSelectedRows().done);
    }
    step();
    QVERIFY(!button(key)->isEnabled());
    QCOMPARE(stripMismatch(), QString());
}

void TstPictureStrips::otherColumnFilter_data()
{
    addRows();
}

// A filter of another column turns off the values its rows lack at once, checked ones included; its
// removal turns them on again.
void TstPictureStrips::otherColumnFilter()
{
    makeEditor();
    const QStringList several = keysOfSomeRows();
    QVERIFY(several.size() >= 2);
    QTest::mouseClick(button(several.at(0)), Qt::LeftButton);
    QTest::mouseClick(button(several.at(1)), Qt::LeftButton);
    step();
    QCOMPARE(checkedKeys().size(), 2);

    // A column whose value in a row of the first value only rows of that value hold: filtered to it, the
    // second value goes.
    const int row = rowsOf(several.at(0)).first();
    int otherColumn = -1;
    QList<int> kept;
    for (int column = 0; column < source()->columnCount() && otherColumn < 0; ++column) {
        const QString value = source()->index(row, column).data().toString();
        if (column == strip()->column() || value.isEmpty())
            continue;
        kept.clear();
        for (int each = 0; each < source()->rowCount(); ++each) {
            if (source()->index(each, column).data().toString() == value)
                kept << each;
        }
        if (std::all_of(kept.begin(), kept.end(), [&](int each) { return rowsOf(several.at(0)).contains(each); }))
            otherColumn = column;
    }
    QVERIFY(otherColumn >= 0);
    view()->filterChanged(otherColumn, {source()->index(row, otherColumn).data().toString()});
    QCOMPARE(stripMismatch(), QString());
    QCOMPARE(checkedKeys(), QStringList{several.at(0)});
    QVERIFY(!button(several.at(1))->isEnabled());
    QCOMPARE(proxy()->rowCount(), kept.size());
    step();
    QCOMPARE(stripMismatch(), QString());
    QCOMPARE(proxy()->rowCount(), kept.size());

    view()->filterCleared(otherColumn);
    QCOMPARE(stripMismatch(), QString());
    QVERIFY(button(several.at(1))->isEnabled());
    QCOMPARE(proxy()->rowCount(), rowsOf(several.at(0)).size());
}

void TstPictureStrips::supplierSwitch_data()
{
    addRows();
}

// Each supplier's table turns on exactly its own values, checked as its own proxy filters the column.
void TstPictureStrips::supplierSwitch()
{
    makeEditor();
    const QStringList suppliers = KVX4DataDef::SingleToneManager::GetInstance()->getSupplierNames(1);
    QVERIFY(suppliers.size() >= 2);
    QStringList enabledSets;
    for (const QString& supplier : suppliers) {
        emit mHost->setSupplierRequest(supplier);
        step();
        QCOMPARE(mEditor->getCurrentSupplier(), supplier);
        QVERIFY2(stripMismatch().isEmpty(), qPrintable(supplier + ": " + stripMismatch()));
        QCOMPARE(checkedKeys(), QStringList());
        QStringList enabled;
        for (QToolButton* each : strip()->buttons()) {
            if (each->isEnabled())
                enabled << ListFilterForFilterableTable::buttonKey(each->text());
        }
        enabledSets << enabled.join(',');
    }
    // The bundled suppliers differ in the values their tables hold.
    enabledSets.removeDuplicates();
    QVERIFY(enabledSets.size() > 1);
}

QTEST_MAIN(TstPictureStrips)
#include "tst_picture_strips.moc"

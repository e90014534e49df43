// The list filter: buttons made from the entries that have a picture, their tool tips and keys, checked
// buttons filtering the view's column, buttons following the column's header filter, availability
// after another column's filter and after edits of the column, at once.
#include "editor_fixture.h"

#include <kvx4_listfilter.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QListWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace EditorFixture;

namespace {

bool writeText(const QString& path, const QByteArray& text)
{
    // QFile::open does not create missing directories, so the parent path has to exist first.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}

bool writePicture(const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    QImage image(8, 8, QImage::Format_RGB32);
    // A new QImage has uninitialised pixels; filling it gives the file defined content.
    image.fill(Qt::darkCyan);
    return image.save(path, "PNG");
}

// Each entry is a code, a dash and a name. The order matters, because the buttons are expected in
// the same order.
const QStringList kEntries{QStringLiteral("so-Small Outline"), QStringLiteral("qfp-Quad Flat"),
                           QStringLiteral("bga-Ball Grid"), QStringLiteral("xx-Other")};

} // namespace

class TstListFilter : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void buttonsFromEntries();
    void buttonKey_data();
    void buttonKey();
    void toolTipText_data();
    void toolTipText();
    void checkedButtonsFilterColumn_data();
    void checkedButtonsFilterColumn();
    void followsHeaderFilter();
    void otherColumnFilterDisables_data();
    void otherColumnFilterDisables();
    void editOfColumnUpdatesAvailability();

private:
    QToolButton* button(const QString& key) const;
    QStringList shownBaseTypes() const;
    QString cellText(int row, int column) const;

    // The members are declared in the order in which they depend on each other. C++ destroys them
    // in reverse, so the filter would go before the view and the view before the editor even
    // without cleanup.
    std::unique_ptr<QTemporaryDir> mFiles;
    std::unique_ptr<DataRoot> mRoot;
    std::unique_ptr<TestEditor> mEditor;
    std::unique_ptr<RuleTableView> mView;
    std::unique_ptr<ListFilterForFilterableTable> mFilter;
};

void TstListFilter::init()
{
    mFiles = std::make_unique<QTemporaryDir>();
    QVERIFY(mFiles->isValid());
    const QString files = mFiles->path();
    // so and qfp have a picture under the first suffix, bga under the second, xx under none.
    QVERIFY(writePicture(files + "/pictures/so_a.png"));
    QVERIFY(writePicture(files + "/pictures/qfp_a.png"));
    QVERIFY(writePicture(files + "/pictures/bga_b.png"));
    // This picture exists, but its suffix is not in the list given to loadFilterItems. The xx
    // entry therefore shows that a file with the right code and another suffix makes no button.
    QVERIFY(writePicture(files + "/pictures/xx_c.png"));
    // so has a display name; qfp's description is found under its code; bga has no description.
    QVERIFY(writeText(files + "/names/ctype_so.str", "Small Outline\n"));
    // This description is stored under the display name read from the names directory, while the
    // next one is stored under the bare code, so both ways of finding a description are used.
    QVERIFY(writeText(files + "/descriptions/ctype_Small Outline.str",
                      "Small Outline (SO)\nTwo rows of leads. Gull-wing or J leads.\n"));
    QVERIFY(writeText(files + "/descriptions/ctype_qfp.str", "Quad Flat Pack\n"));

    mRoot = std::make_unique<DataRoot>(QStringList{"Alpha"});
    QVERIFY(mRoot->isValid());
    mEditor = std::make_unique<TestEditor>();
    QVERIFY(mEditor->getProxyTableModel("Alpha"));

    // A view of its own over the editor's proxy, with the list filter connected before the editor's
    // filter slots (as the classification editor connects them): the list filter hears of another
    // column's filter before the proxy has applied it, and must wait for the proxy all the same. The
    // editor answers the requests for the column's values from the start.
    mView = std::make_unique<RuleTableView>();
    mView->setName(QString::fromLatin1(kTable));
    mView->setEditor(mEditor.get());
    mView->setModel(mEditor->getProxyTableModel("Alpha"));
    // Connections by SIGNAL and SLOT strings are resolved at run time. A signature that no longer
    // matches compiles and only gives a warning, so keep these in step with the slots.
    connect(mView.get(), SIGNAL(filterableItemListRequest(int, QStringList&)), mEditor.get(),
            SLOT(onRuleTableView_filterableItemListRequest(int, QStringList&)));
    mFilter = std::make_unique<ListFilterForFilterableTable>();
    // The last argument lists picture suffixes separated by a semicolon: so is found as so_a.png,
    // and bga, which has no _a picture, as bga_b.png.
    mFilter->loadFilterItems(mView.get(), BaseTypeCol, files + "/names/ctype_", files + "/descriptions/ctype_",
                             files + "/pictures/", kEntries, "_a.png;_b.png");
    // Qt calls directly connected slots in the order of connection. Moving this above
    // loadFilterItems would let the proxy filter first, and otherColumnFilterDisablesDeferred
    // would no longer exercise the deferred update.
    connect(mView.get(), SIGNAL(filterChangedNotification(int, QStringList&)), mEditor.get(),
            SLOT(onRuleTableView_filterChangedNotification(int, QStringList&)));
    connect(mView.get(), SIGNAL(filterClearedNotification(int)), mEditor.get(),
            SLOT(onRuleTableView_filterClearedNotification(int)));
}

void TstListFilter::cleanup()
{
    // Teardown runs against the order of init: the filter works on the view, and the view on the
    // editor's proxy.
    mFilter.reset();
    // The view is null here when init returned early at a failed QVERIFY.
    if (mView)
        mView->setModel(nullptr);
    mView.reset();
    mEditor.reset();
    mRoot.reset();
    mFiles.reset();
}

// Keys are compared as buttonKey returns them, in upper case: "SO" finds the button, while "so"
// finds nothing and gives null.
QToolButton* TstListFilter::button(const QString& key) const
{
    for (QToolButton* candidate : mFilter->buttons()) {
        if (ListFilterForFilterableTable::buttonKey(candidate->text()) == key)
            return candidate;
    }
    return nullptr;
}

// The row is a proxy row, so the same number can mean another source row once a filter is active.
QString TstListFilter::cellText(int row, int column) const
{
    QAbstractItemModel* proxy = mView->model();
    return proxy->index(row, column).data().toString();
}

// The values come in proxy row order with repeats kept, so a comparison checks order and count as
// well as content.
QStringList TstListFilter::shownBaseTypes() const
{
    QStringList types;
    for (int row = 0; row < mView->model()->rowCount(); ++row)
        types << cellText(row, BaseTypeCol);
    return types;
}

void TstListFilter::buttonsFromEntries()
{
    QStringList texts;
    for (QToolButton* each : mFilter->buttons())
        texts << each->text();
    // Only the code is put in upper case; the name after the dash keeps its spelling. The xx entry
    // is missing because no picture was found for it.
    QCOMPARE(texts, (QStringList{"SO-Small Outline", "QFP-Quad Flat", "BGA-Ball Grid"}));
    QCOMPARE(mFilter->listWidget()->count(), 3);

    for (QToolButton* each : mFilter->buttons()) {
        QVERIFY2(each->isCheckable() && !each->isChecked(), qPrintable(each->text()));
        QVERIFY2(each->isEnabled(), qPrintable(each->text()));
        QVERIFY(!each->icon().isNull());
        QCOMPARE(each->size(), QSize(80, 80));
        QCOMPARE(each->iconSize(), QSize(60, 60));
        QCOMPARE(each->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    }
    // The first line of the description becomes a heading followed by an empty line. The second
    // line is then broken after "leads.", which puts each sentence on its own line.
    QCOMPARE(button("SO")->toolTip(), QString("Small Outline (SO)\n\nTwo rows of leads.\nGull-wing or J leads."));
    QCOMPARE(button("QFP")->toolTip(), QString("Quad Flat Pack"));
    // Without a description the tool tip stays empty; it does not fall back to the entry's name.
    QCOMPARE(button("BGA")->toolTip(), QString());
    QCOMPARE(mFilter->windowTitle(), QString("Form"));
}

// The key is the upper-case text before the first dash, so "J-Lead-Bent" gives "J". A dash at the
// very start leaves nothing before it, and then the whole text is the key.
void TstListFilter::buttonKey_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("key");
    QTest::newRow("code and name") << "SO-Small Outline" << "SO";
    QTest::newRow("lower case") << "xs-Switch" << "XS";
    QTest::newRow("second dash") << "J-Lead-Bent" << "J";
    QTest::newRow("no name") << "XX-" << "XX";
    QTest::newRow("no dash") << "Other" << "OTHER";
    QTest::newRow("leading dash only") << "-none" << "-NONE";
}

void TstListFilter::buttonKey()
{
    QFETCH(QString, text);
    QFETCH(QString, key);
    QCOMPARE(ListFilterForFilterableTable::buttonKey(text), key);
}

void TstListFilter::toolTipText_data()
{
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("toolTip");
    const QString nine = "abcdefghi";
    // Joins count nine-letter words with single spaces, which makes 10 * count - 1 characters: 39
    // for four words and 49 for five.
    const auto words = [&nine](int count) { return QVector<QString>(count, nine).toList().join(' '); };
    const QString sixty(60, QLatin1Char('w'));
    QTest::newRow("one line") << "  Chip Carrier \n" << "Chip Carrier";
    QTest::newRow("sentences on lines") << "Head\nFirst part. Second part." << "Head\n\nFirst part.\nSecond part.";
    // Tabs, line ends and empty lines after the heading all shrink to one space, so the line
    // breaks of the file do not survive there.
    QTest::newRow("white space runs") << "Head\n  a\t\tb\r\n\r\nc" << "Head\n\na b c";
    // Five words take 49 characters and a sixth would make 59, so it moves to the next line. The
    // space before it stays at the end of the old line.
    QTest::newRow("wrap past 50") << "Head\n" + words(6)
                                  << "Head\n\n" + words(5) + " \n" + nine;
    // 39 characters, a space and ten letters make exactly 50, so the limit itself still fits.
    QTest::newRow("50 stays on the line") << "Head\n" + words(4) + " abcdefghij"
                                          << "Head\n\n" + words(4) + " abcdefghij";
    // A word longer than the limit is not split; it gets a line to itself.
    QTest::newRow("long word alone") << "Head\nshort " + sixty << "Head\n\nshort \n" + sixty;
    QTest::newRow("empty") << "" << "";
}

void TstListFilter::toolTipText()
{
    QFETCH(QString, description);
    QFETCH(QString, toolTip);
    QCOMPARE(ListFilterForFilterableTable::toolTipText(description), toolTip);
}

// Clicks use upper-case keys, while the shown cells keep their lower-case values. A repeated key
// toggles the button back.
void TstListFilter::checkedButtonsFilterColumn_data()
{
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<bool>("filtered");
    QTest::newRow("one") << QStringList{"QFP"} << QStringList{"qfp"} << true;
    QTest::newRow("two") << QStringList{"SO", "BGA"} << QStringList{"so", "bga"} << true;
    // Unchecking the last checked button must remove the filter. A filter left with no values
    // would hide the rows instead of showing all three.
    QTest::newRow("checked then unchecked") << QStringList{"SO", "SO"} << QStringList{"so", "qfp", "bga"} << false;
    QTest::newRow("last one unchecked") << QStringList{"SO", "QFP", "QFP"} << QStringList{"so"} << true;
}

void TstListFilter::checkedButtonsFilterColumn()
{
    QFETCH(QStringList, clicks);
    QFETCH(QStringList, shown);
    QFETCH(bool, filtered);
    for (const QString& key : clicks) {
        QToolButton* target = button(key);
        QVERIFY(target);
        // click() toggles the button and emits its signals as a user's click does, and it has no
        // effect on a disabled button.
        target->click();
    }
    QCOMPARE(shownBaseTypes(), shown);
    // The rows alone cannot tell a cleared filter from one that accepts all the values present, so
    // the filter state is checked too.
    QCOMPARE(mView->isColumnFiltered(BaseTypeCol), filtered);
}

void TstListFilter::followsHeaderFilter()
{
    // What the header's filter box does when the user picks values there.
    mView->filterChanged(BaseTypeCol, {"qfp", "bga"});
    QCOMPARE(shownBaseTypes(), (QStringList{"qfp", "bga"}));
    QVERIFY(!button("SO")->isChecked());
    QVERIFY(button("QFP")->isChecked());
    QVERIFY(button("BGA")->isChecked());

    // Clearing from the header has to release the buttons as well, or they would show a choice
    // that no longer filters anything.
    mView->filterCleared(BaseTypeCol);
    for (QToolButton* each : mFilter->buttons())
        QVERIFY2(!each->isChecked(), qPrintable(each->text()));
    QCOMPARE(shownBaseTypes(), (QStringList{"so", "qfp", "bga"}));
}

void TstListFilter::otherColumnFilterDisables_data()
{
    QTest::addColumn<QStringList>("checked");
    QTest::addColumn<QStringList>("checkedAfter");
    QTest::addColumn<QStringList>("shownAfter");
    QTest::newRow("nothing checked") << QStringList() << QStringList() << QStringList{"so"};
    QTest::newRow("checked value gone") << QStringList{"QFP"} << QStringList() << QStringList{"so"};
    QTest::newRow("one of two gone") << QStringList{"SO", "QFP"} << QStringList{"SO"} << QStringList{"so"};
}

void TstListFilter::otherColumnFilterDisables()
{
    QFETCH(QStringList, checked);
    QFETCH(QStringList, checkedAfter);
    QFETCH(QStringList, shownAfter);
    for (const QString& key : checked)
        button(key)->click();

    // Only the so row has this count of leads.
    QAbstractItemModel* source = mView->getSourceModel();
    const QString soLeads = source->index(0, LeadsCol).data().toString();
    QCOMPARE(source->index(0, BaseTypeCol).data().toString(), QString("so"));
    mView->filterChanged(LeadsCol, {soLeads});
    // In the same call, once the proxy has applied the filter.
    QVERIFY(!button("QFP")->isEnabled());
    QVERIFY(!button("BGA")->isEnabled());
    QVERIFY(button("SO")->isEnabled());
    QStringList nowChecked;
    for (QToolButton* each : mFilter->buttons()) {
        if (each->isChecked())
            nowChecked << ListFilterForFilterableTable::buttonKey(each->text());
    }
    QCOMPARE(nowChecked, checkedAfter);
    QCOMPARE(shownBaseTypes(), shownAfter);
    QCOMPARE(mView->isColumnFiltered(BaseTypeCol), !checkedAfter.isEmpty());

    // Clearing the other column's filter gives the buttons back.
    mView->filterCleared(LeadsCol);
    QVERIFY(button("QFP")->isEnabled());
    QVERIFY(button("BGA")->isEnabled());
}

void TstListFilter::editOfColumnUpdatesAvailability()
{
    auto* proxy = qobject_cast<RuleTableSortFilterProxyModel*>(mView->model());
    QVERIFY(proxy);
    const QModelIndex qfpCell = proxy->index(1, BaseTypeCol);
    QCOMPARE(qfpCell.data().toString(), QString("qfp"));
    QVERIFY(proxy->setStringDataAt(qfpCell, "so", Qt::EditRole));
    QCOMPARE(proxy->index(1, BaseTypeCol).data().toString(), QString("so"));
    QVERIFY(!button("QFP")->isEnabled());
    QVERIFY(button("SO")->isEnabled());
    QVERIFY(button("BGA")->isEnabled());

    // An edit of another column leaves the values as they are.
    QVERIFY(proxy->setStringDataAt(proxy->index(1, LeadsCol), "12", Qt::EditRole));
    QVERIFY(!button("QFP")->isEnabled());

    QVERIFY(proxy->setStringDataAt(proxy->index(1, BaseTypeCol), "qfp", Qt::EditRole));
    QVERIFY(button("QFP")->isEnabled());
}

// QTEST_MAIN creates a QApplication, which the widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TstListFilter)
#include "tst_listfilter.moc"

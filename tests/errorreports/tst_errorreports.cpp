/*
 * Runs work that throws, or does not, through runInErrorHandler and compares the result and the
 * reported texts. init installs an observer that collects every shown text in mShown, so the tests
 * read that list instead of looking at dialogs. cleanup takes the observer and any leftover
 * override cursors away again.
 */
#include <kvx4_ruletablewidgets.h>
#include <gen_services.h>

#include <QApplication>
#include <QtTest>
#include <stdexcept>

using namespace KVX4RuleTable;

class TestErrorReports : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void handlerReports_data();
    void handlerReports();
    void handlerPassesResultThrough();
    void statusMessage();
    void boxIsSilentWithWindowsOff();

private:
    QStringList mShown;
};

void TestErrorReports::init()
{
    mShown.clear();
    gui__x_windows_set_off(true);
    PloxQMessageBox::setObserver([this](const QString& text) { mShown << text; });
}

void TestErrorReports::cleanup()
{
    // The observer captures this fixture, so it must not stay installed after the test.
    PloxQMessageBox::setObserver(nullptr);
    // A failed check leaves its test function early with its cursors still pushed; emptying the
    // stack keeps them out of the next test.
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

void TestErrorReports::handlerReports_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("shown");
    // The expected text comes from an exception built with the same number, so the row does not
    // depend on the wording.
    QTest::newRow("internal exception") << 0 << InternalException(876001).getMessage();
    QTest::newRow("status exception") << 1 << InternalException(7).getMessage();
    QTest::newRow("other exception") << 2 << InternalException::getDefaultMsg();
    QTest::newRow("not an exception class") << 3 << InternalException::getDefaultMsg();
}

void TestErrorReports::handlerReports()
{
    QFETCH(int, kind);
    QFETCH(QString, shown);

    // The work leaves a wait cursor behind when it throws; the handler pops it.
    QGuiApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
    const int result = runInErrorHandler([kind]() -> int {
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        switch (kind) {
        case 0: throw InternalException(876001);
        case 1: throw InternalException(7);
        case 2: throw std::runtime_error("boom");
        default: throw 42;
        }
    }, -1);
    // Each kind throws, so the fallback given as second argument has to come back.
    QCOMPARE(result, -1);
    QCOMPARE(mShown, QStringList{shown});
    // The cursor pushed before the call must survive: a handler that emptied the whole stack would
    // fail here.
    QVERIFY(QGuiApplication::overrideCursor());
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::BusyCursor);
    QGuiApplication::restoreOverrideCursor();
    QVERIFY(!QGuiApplication::overrideCursor());
}

void TestErrorReports::handlerPassesResultThrough()
{
    QCOMPARE(runInErrorHandler([] { return QStringLiteral("text"); }, QString()), QStringLiteral("text"));
    bool ran = false;
    // For work that returns nothing the result is a bool: true when it ran through, false when it
    // threw.
    QVERIFY(runInErrorHandler([&ran] { ran = true; }));
    QVERIFY(ran);
    QVERIFY(!runInErrorHandler([] { throw InternalException(3); }));
    QCOMPARE(mShown.size(), 1);
    QVERIFY(!QGuiApplication::overrideCursor());
}

void TestErrorReports::statusMessage()
{
    ErrorMessageStatus(5);
    ErrorMessage("local text");
    QCOMPARE(mShown, (QStringList{"Internal exception. status = 5", "local text"}));
}

void TestErrorReports::boxIsSilentWithWindowsOff()
{
    PloxQMessageBox box;
    QVERIFY(!box.parent());
    box.setText("hidden");
    QCOMPARE(box.exec(), 0);
    QVERIFY(!box.isVisible());
    QVERIFY(QApplication::topLevelWidgets().isEmpty() || !QApplication::activeModalWidget());
}

QTEST_MAIN(TestErrorReports)
#include "tst_errorreports.moc"

/*
 * Each test drives a freshly built example window into one state, takes its picture with
 * screenshot(), saves it as a PNG and counts the distinct colours in it. QtTest runs init() and
 * cleanup() around each test function, so the two pictures share no window state. Model testers
 * stay attached to the source model and the proxy throughout, so an inconsistency raised by
 * filtering, sorting or editing fails the test as well.
 */
#include "filtertable_example_window.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QDir>
#include <QSet>
#include <QtTest>

#include <memory>

// Offscreen pictures of the example window: a filtered, sorted table with a filter box open, and a
// check-box list cell editor with its popup open. They are written to the test's working folder
// for a person to look at; the test asserts only that they show something.
class TestFilterTableScreenshot : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void filterPopupPicture();
    void checkBoxListEditorPicture();

private:
    static int colourCount(const QImage& image, const QRect& area);
    QString save(const QImage& image, const QString& name);

    // Declared before the testers so that, by reverse destruction order, it outlives them;
    // cleanup() releases them in the same order.
    std::unique_ptr<FilterTableExampleWindow> mWindow;
    std::unique_ptr<QAbstractItemModelTester> mSourceTester;
    std::unique_ptr<QAbstractItemModelTester> mProxyTester;
};

void TestFilterTableScreenshot::init()
{
    mWindow = std::make_unique<FilterTableExampleWindow>(300);
    mSourceTester = std::make_unique<QAbstractItemModelTester>(mWindow->sourceModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    mProxyTester = std::make_unique<QAbstractItemModelTester>(mWindow->proxy(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    mWindow->move(0, 0);
    mWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(mWindow.get()));
}

void TestFilterTableScreenshot::cleanup()
{
    // A popup is a top-level window of its own. The tests leave theirs open, and a failed QVERIFY
    // returns early, so closing happens here.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->windowType() == Qt::Popup && widget->isVisible())
            widget->close();
    }
    mWindow->close();
    mProxyTester.reset();
    mSourceTester.reset();
    mWindow.reset();
}

// Samples every second pixel both ways, so the result is a lower bound: a 100 x 50 area gives 50 x
// 25 = 1250 samples. An area wholly outside the image gives 0, which fails the callers'
// thresholds.
int TestFilterTableScreenshot::colourCount(const QImage& image, const QRect& area)
{
    QSet<QRgb> colours;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); y += 2) {
        for (int x = inside.left(); x <= inside.right(); x += 2)
            colours.insert(image.pixel(x, y));
    }
    return colours.size();
}

// Returns the absolute path, or an empty string when writing fails; the suffix of the name selects
// the image format.
QString TestFilterTableScreenshot::save(const QImage& image, const QString& name)
{
    const QString path = QDir::current().absoluteFilePath(name);
    if (!image.save(path))
        return QString();
    qInfo("screenshot: %s", qPrintable(path));
    return path;
}

void TestFilterTableScreenshot::filterPopupPicture()
{
    SampleFilterView* view = mWindow->view();
    view->filterChanged(FilterTableSample::Family, {"QFN", "QFP", "SOIC"});
    view->cycleSortColumn(FilterTableSample::Pins);
    QVERIFY(mWindow->proxy()->rowCount() > 0);
    // Together with the check above: the filter must keep some rows and drop some.
    QVERIFY(mWindow->proxy()->rowCount() < mWindow->sourceModel()->rowCount());
    view->setCurrentIndex(mWindow->proxy()->index(2, FilterTableSample::Package));
    view->showFilterPopup(FilterTableSample::Package);
    FilterPopup* popup = view->filterPopup();
    QVERIFY(popup);
    QVERIFY(QTest::qWaitForWindowExposed(popup));
    popup->setItemChecked("LQFP-48", false);

    const QImage image = mWindow->screenshot();
    QVERIFY(!image.isNull());
    QVERIFY(image.width() >= mWindow->width() && image.height() >= mWindow->height());
    const QString path = save(image, QStringLiteral("tst_filtertable_screenshot_popup.png"));
    QVERIFY(!path.isEmpty());
    // Reading the file back shows that it decodes as an image, beyond save() having reported
    // success.
    QVERIFY(!QImage(path).isNull());
    // Not blank: the table, and the popup where it is.
    QVERIFY(colourCount(image, image.rect()) > 40);
    // Both geometries are in screen coordinates, so the difference places the popup within the
    // picture: window at (10, 20) and popup at (110, 220) give (100, 200).
    const QRect popupArea(popup->geometry().topLeft() - mWindow->geometry().topLeft(), popup->size());
    QVERIFY(colourCount(image, popupArea) > 10);
}

void TestFilterTableScreenshot::checkBoxListEditorPicture()
{
    SampleFilterView* view = mWindow->view();
    const QModelIndex cell = mWindow->proxy()->index(3, FilterTableSample::Tags);
    view->setCurrentIndex(cell);
    view->edit(cell);
    auto* editor = view->findChild<BCheckBoxList*>();
    QVERIFY(editor);
    // The column chooser is compared too, so the test cannot pass by finding that list instead of
    // the cell's editor.
    QVERIFY(editor != mWindow->columnChooser());
    // The editor must have taken over the cell's value before its popup opens.
    QCOMPARE(editor->getDisplayText(), cell.data().toString());
    editor->showPopup();
    QVERIFY(editor->view()->isVisible());

    const QImage image = mWindow->screenshot();
    const QString path = save(image, QStringLiteral("tst_filtertable_screenshot_checkboxlist.png"));
    QVERIFY(!path.isEmpty());
    QVERIFY(colourCount(image, image.rect()) > 40);
}

QTEST_MAIN(TestFilterTableScreenshot)
#include "tst_filtertable_screenshot.moc"

// The demo host's icon resources: every icon the editors' forms and menus name is there,
// at its size, with a transparent background.

#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QtTest>

class TestDemoIcons : public QObject
{
    Q_OBJECT
private slots:
    void iconLoads_data();
    void iconLoads();
};

void TestDemoIcons::iconLoads_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    for (const char* name : {"Clear Filter.png", "test_constraint.png", "New.png", "copy.png", "Delete.png",
                             "editTable.png", "undo.png", "redo.png", "copyCells.png", "paste.png"})
        QTest::newRow(name) << QString(name) << QSize(16, 16);
    QTest::newRow("kvx4-demo.png") << QString("kvx4-demo.png") << QSize(32, 32);
}

void TestDemoIcons::iconLoads()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);
    // The path the forms and the row menu build: prefix, base name, ".png".
    const QString path = QString("%1%2").arg(":/Resources/Resources/", name);
    QVERIFY(QFileInfo::exists(path));
    const QImage image(path);
    QVERIFY(!image.isNull());
    QCOMPARE(image.size(), size);
    QVERIFY(image.hasAlphaChannel());
    int clear = 0, solid = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const int alpha = qAlpha(image.pixel(x, y));
            clear += alpha == 0;
            solid += alpha > 200;
        }
    const int all = size.width() * size.height();
    // A drawn shape on a transparent ground.
    QVERIFY2(clear > all / 10, qPrintable(QString::number(clear)));
    QVERIFY2(solid > all / 10, qPrintable(QString::number(solid)));
    QVERIFY(!QIcon(path).pixmap(size).isNull());
}

QTEST_MAIN(TestDemoIcons)
#include "tst_demoicons.moc"

// The library's resource tree: every package-family and lead-type picture the editors look up
// is there at its size, the picture strips find one for every entry, and nothing else is in it.

#include <ploxqmessagebox.h>

#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QSet>
#include <QtTest>

namespace {

// The leading colon makes this a Qt resource path rather than a disk path, and the trailing slash
// lets callers append "ctypes/" or "ltypes/" directly.
const QString kRoot = ":/Resources/Resources/";

// Returns a reference to one list built on first use, so range loops over it copy nothing. The 17
// codes drive the row tables below; "ga" and "cc" are special cases wherever leaded and non-leaded
// pictures are told apart.
const QStringList& familyCodes()
{
    static const QStringList codes = {"at", "cc", "cy", "db", "fm", "fp", "ga", "ip", "lf",
                                      "ma", "pm", "so", "xc", "xd", "xh", "xs", "xx"};
    return codes;
}

const QStringList& leadLetters()
{
    static const QStringList letters = {"A", "B", "C", "D", "F", "G", "J", "L", "M", "N",
                                        "O", "P", "Q", "R", "S", "T", "U", "W", "X", "Y"};
    return letters;
}

// Expands one kind to its four endings: "leaded" gives "_leaded.jpg", "_body_leaded.jpg",
// "_body_leaded_envelope.jpg" and "_body_leaded_t_envelope.jpg".
QStringList leadedSuffixes(const QString& kind)
{
    return {"_" + kind + ".jpg", "_body_" + kind + ".jpg", "_body_" + kind + "_envelope.jpg",
            "_body_" + kind + "_t_envelope.jpg"};
}

// File names under ctypes/: every family has its picture and its wide picture; "ga" has no
// leaded pictures and "cc" no non-leaded ones.
QStringList packagePictureNames()
{
    // Yields 162 names: 17 families with 2 each, then 16 with 4 leaded and 16 with 4 non-leaded
    // endings. The load test and the exact-set test both use the list, so a picture added to the
    // resources must also be named here.
    QStringList names;
    for (const QString& code : familyCodes()) {
        names << code + ".jpg" << code + "_wide.jpg";
        if (code != "ga")
            for (const QString& s : leadedSuffixes("leaded"))
                names << code + s;
        if (code != "cc")
            for (const QString& s : leadedSuffixes("non-leaded"))
                names << code + s;
    }
    return names;
}

// Share of pixels that differ clearly from the top-left pixel (the background).
double drawnShare(const QImage& image)
{
    const QImage img = image.convertToFormat(QImage::Format_RGB32);
    // The top-left corner stands for the background, so a picture whose drawing reached that
    // corner would have its share turned round. The image must not be empty; pictureLoads compares
    // the size before calling.
    const QRgb bg = img.pixel(0, 0);
    int drawn = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb c = img.pixel(x, y);
            // Summing the three channel distances and asking for more than 60 ignores slight
            // compression noise: against white, (235, 235, 235) sums to exactly 60 and is
            // background, while (234, 235, 235) counts as drawn.
            if (std::abs(qRed(c) - qRed(bg)) + std::abs(qGreen(c) - qGreen(bg)) + std::abs(qBlue(c) - qBlue(bg)) > 60)
                ++drawn;
        }
    return double(drawn) / (img.width() * img.height());
}

// Averages the absolute difference per colour channel, from 0 for equal pictures to 255 for black
// against white. The loops run over the first image's size, so the second must be at least as
// large and neither may be empty.
double meanDifference(const QImage& a, const QImage& b)
{
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int j = 0; j < x.height(); ++j)
        for (int i = 0; i < x.width(); ++i) {
            const QRgb p = x.pixel(i, j), q = y.pixel(i, j);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * x.width() * x.height());
}

} // namespace

// Qt Test runs initTestCase first, then calls each "_data" slot to fill the rows for the slot of
// the same name.
class TestPictures : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void pictureLoads_data();
    void pictureLoads();
    void treeHoldsExactlyThePictures_data();
    void treeHoldsExactlyThePictures();
    void missingMembersHaveNoPictures_data();
    void missingMembersHaveNoPictures();
    void stripFindsFamilyPicture_data();
    void stripFindsFamilyPicture();
    void leadedAndNonLeadedDiffer_data();
    void leadedAndNonLeadedDiffer();
    void hostIconsAreNotInTheTree_data();
    void hostIconsAreNotInTheTree();
};

void TestPictures::initTestCase()
{
    // Uses the library, so that it is loaded and has registered its resource tree.
    PloxQMessageBox::setObserver({});
    // A failure here stops the whole run, which gives one clear message instead of a failure for
    // every picture.
    QVERIFY(QFileInfo(kRoot + "ctypes").isDir());
}

void TestPictures::pictureLoads_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    // Only the "_wide.jpg" names are 120 by 60; the other family pictures and the lead pictures
    // are 60 by 60.
    for (const QString& name : packagePictureNames())
        QTest::newRow(qPrintable("ctypes/" + name))
            << kRoot + "ctypes/" + name << (name.endsWith("_wide.jpg") ? QSize(120, 60) : QSize(60, 60));
    for (const QString& letter : leadLetters())
        QTest::newRow(qPrintable("ltypes/" + letter)) << kRoot + "ltypes/" + letter + ".jpg" << QSize(60, 60);
}

void TestPictures::pictureLoads()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);
    QVERIFY(QFileInfo::exists(path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The limit is 46080 bytes per picture.
    QVERIFY(file.size() <= 45 * 1024);
    QImage image;
    QVERIFY(image.loadFromData(file.readAll(), "JPEG"));
    QCOMPARE(image.size(), size);
    // Something is drawn on the background (side views of flat parts are thin), and it does not fill
    // the whole picture.
    const double share = drawnShare(image);
    // Both bounds are exclusive. For a 60 by 60 picture, more than 180 and fewer than 3492 of the
    // 3600 pixels must be drawn.
    QVERIFY2(share > 0.05 && share < 0.97, qPrintable(QString::number(share)));
}

void TestPictures::treeHoldsExactlyThePictures_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QStringList>("names");
    QStringList leads;
    for (const QString& letter : leadLetters())
        leads << letter + ".jpg";
    QTest::newRow("ctypes") << "ctypes" << packagePictureNames();
    QTest::newRow("ltypes") << "ltypes" << leads;
}

void TestPictures::treeHoldsExactlyThePictures()
{
    QFETCH(QString, folder);
    QFETCH(QStringList, names);
    const QStringList present = QDir(kRoot + folder).entryList(QDir::Files);
    // Comparing sets makes the listing order irrelevant and catches both a missing picture and a
    // surplus one. Subfolders are not looked at, because QDir::Files leaves them out.
    QCOMPARE(QSet<QString>(present.begin(), present.end()), QSet<QString>(names.begin(), names.end()));
}

// These are the eight names packagePictureNames leaves out, so the two must change together.
void TestPictures::missingMembersHaveNoPictures_data()
{
    QTest::addColumn<QString>("name");
    for (const QString& s : leadedSuffixes("leaded"))
        QTest::newRow(qPrintable("ga" + s)) << "ga" + s;
    for (const QString& s : leadedSuffixes("non-leaded"))
        QTest::newRow(qPrintable("cc" + s)) << "cc" + s;
}

void TestPictures::missingMembersHaveNoPictures()
{
    QFETCH(QString, name);
    QVERIFY(!QFileInfo::exists(kRoot + "ctypes/" + name));
}

void TestPictures::stripFindsFamilyPicture_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("suffixes");
    QTest::addColumn<QString>("expected");
    const QString families = "_body_leaded.jpg;_body_non-leaded.jpg";
    // The leaded ending is tried first, so families with both kinds expect it. Only "ga", which
    // has no leaded picture, falls through to the second ending.
    for (const QString& code : familyCodes())
        QTest::newRow(qPrintable(code)) << kRoot + "ctypes/" << code << families
                                        << code + (code == "ga" ? "_body_non-leaded.jpg" : "_body_leaded.jpg");
    // The twelve lead types of the soldering editor's strip.
    const QStringList strip = {"A", "B", "C", "F", "G", "J", "L", "M", "N", "R", "S", "U"};
    for (const QString& letter : strip)
        QTest::newRow(qPrintable("lead " + letter)) << kRoot + "ltypes/" << letter << ".jpg" << letter + ".jpg";
}

void TestPictures::stripFindsFamilyPicture()
{
    QFETCH(QString, prefix);
    QFETCH(QString, code);
    QFETCH(QString, suffixes);
    QFETCH(QString, expected);
    // The lookup of the picture strip: the first suffix under which a file exists.
    QString found;
    // The order of the suffixes decides the result, so the loop must stop at the first hit.
    // Without a hit, found stays empty and the comparison below reports the expected path.
    for (const QString& suffix : suffixes.split(';'))
        if (QFileInfo::exists(prefix + code + suffix)) {
            found = prefix + code + suffix;
            break;
        }
    QCOMPARE(found, prefix + expected);
    const QPixmap shown = QIcon(found).pixmap(QSize(60, 60));
    QVERIFY(!shown.isNull());
    // QIcon::pixmap may return less than the size asked for, so a picture that is too small shows
    // up here.
    QCOMPARE(shown.size(), QSize(60, 60));
}

void TestPictures::leadedAndNonLeadedDiffer_data()
{
    QTest::addColumn<QString>("code");
    for (const QString& code : familyCodes())
        if (code != "ga" && code != "cc")
            QTest::newRow(qPrintable(code)) << code;
}

void TestPictures::leadedAndNonLeadedDiffer()
{
    QFETCH(QString, code);
    const QImage leaded(kRoot + "ctypes/" + code + "_body_leaded.jpg");
    const QImage nonLeaded(kRoot + "ctypes/" + code + "_body_non-leaded.jpg");
    // This must come before meanDifference, which would divide zero by zero for two null images.
    QVERIFY(!leaded.isNull() && !nonLeaded.isNull());
    const double diff = meanDifference(leaded, nonLeaded);
    // The difference must average more than 8 of 255 levels per channel, so a picture copied to
    // both names, with a difference of 0, fails.
    QVERIFY2(diff > 8, qPrintable(QString::number(diff)));
}

void TestPictures::hostIconsAreNotInTheTree_data()
{
    QTest::addColumn<QString>("name");
    for (const char* name : {"Clear Filter.png", "test_constraint.png", "New.png", "copy.png", "Delete.png",
                             "editTable.png"})
        QTest::newRow(name) << QString(name);
}

void TestPictures::hostIconsAreNotInTheTree()
{
    QFETCH(QString, name);
    // The demo icon test expects these names under the same prefix in its own program; here they
    // must be absent, because the library does not carry them.
    QVERIFY(!QFileInfo::exists(kRoot + name));
}

QTEST_MAIN(TestPictures)
#include "tst_pictures.moc"

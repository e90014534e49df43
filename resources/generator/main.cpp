// kvx4-picturegen: draws the package-family and lead-type pictures of the library and the
// icons of the demo host, and writes the resource files that list them.
//
// It is run by hand and its output is committed; the build only compiles it. From the
// source root:
//   cmake --build <build> --target kvx4-picturegen
//   <build>/bin/kvx4-picturegen resources demo
// This rewrites resources/ctypes/*.jpg, resources/ltypes/*.jpg, resources/kvx4ruletable.qrc,
// demo/icons/*.png and demo/kvx4demo.qrc. "--sheet FILE" (with "--zoom N", "--only REGEXP",
// "--flat") also composes a contact sheet of the written files, for looking them over.

#include "hosticons.h"
#include "leadprofiles.h"
#include "packageviews.h"
#include "style.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImageWriter>
#include <QPainter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextStream>
#include <algorithm>
#include <cstdio>

using namespace picgen;

namespace {

// Both .qrc files use this prefix, so a library picture is reached as
// :/Resources/Resources/ctypes/ plus its file name.
const char* const kPrefix = "/Resources/Resources";

// The return value is fixed at false so that a caller can report and leave in one statement. main
// ignores it and uses the message alone.
bool fail(const QString& message)
{
    std::fprintf(stderr, "kvx4-picturegen: %s\n", qPrintable(message));
    return false;
}

// The format is passed in rather than taken from the file suffix. A failure is reported here, so
// callers just carry the false result on.
bool writeImage(const QImage& image, const QString& path, const char* format)
{
    // drawLeadType answers an unknown letter with a null image, which is stopped here before the
    // writer opens the target file.
    if (image.isNull())
        return fail(QString("nothing drawn for %1").arg(path));
    QImageWriter writer(path, format);
    // Quality is lossy and matters for the pictures written as JPEG; PNG output keeps the writer's
    // defaults.
    if (qstrcmp(format, "jpeg") == 0) {
        writer.setQuality(85);
        writer.setOptimizedWrite(true);
    }
    if (!writer.write(image))
        return fail(QString("cannot write %1: %2").arg(path, writer.errorString()));
    return true;
}

// Removes pictures of earlier runs that are no longer drawn.
void removeStale(QDir dir, const QStringList& keep, const QString& pattern)
{
    // The listing is a finished copy, so deleting inside the loop does not disturb it. Subfolders
    // and files that do not match the pattern stay.
    for (const QString& name : dir.entryList({pattern}, QDir::Files))
        if (!keep.contains(name))
            dir.remove(name);
}

struct QrcEntry
{
    QString file;   // relative to the .qrc
    QString alias;  // empty: the file path itself
};

// Writes through QSaveFile, which fills a temporary file and replaces the target at commit. A run
// that fails halfway therefore leaves the previous .qrc in place.
bool writeQrc(const QString& path, const QList<QrcEntry>& entries)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text))
        return fail(QString("cannot write %1").arg(path));
    QTextStream out(&f);
    out << "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n";
    out << "<!-- Written by kvx4-picturegen; see resources/README.md. -->\n";
    out << "<qresource prefix=\"" << kPrefix << "\">\n";
    for (const QrcEntry& e : entries) {
        out << "    <file";
        // Names are escaped in the attribute and in the element text, so an ampersand or angle
        // bracket in a file name still gives well-formed XML.
        if (!e.alias.isEmpty())
            out << " alias=\"" << e.alias.toHtmlEscaped() << "\"";
        out << ">" << e.file.toHtmlEscaped() << "</file>\n";
    }
    out << "</qresource>\n</RCC>\n";
    // The text stream has its own buffer. Without this flush, commit could close the file before
    // the last entries reach it.
    out.flush();
    // commit also returns false when an earlier write failed, so this one check covers the whole
    // output.
    if (!f.commit())
        return fail(QString("cannot write %1").arg(path));
    return true;
}

// Keeps going after a failed picture so that one run reports every failure; only a missing folder
// or an unwritable .qrc ends it with its own message.
bool writeLibraryPictures(const QDir& resources)
{
    QList<QrcEntry> entries;
    // mkpath also succeeds when the folder already exists, so repeated runs pass here.
    bool ok = resources.mkpath("ctypes") && resources.mkpath("ltypes");
    if (!ok)
        return fail("cannot create the picture folders under " + resources.path());
    const QStringList packages = packagePictureNames();
    for (const QString& name : packages) {
        // writeImage stands left of the && on purpose: with ok first, one failure would skip all
        // later pictures.
        ok = writeImage(drawPackagePicture(name), resources.filePath("ctypes/" + name), "jpeg") && ok;
        entries << QrcEntry{"ctypes/" + name, {}};
    }
    QStringList leads;
    for (const QString& letter : leadTypeLetters()) {
        // Lead types are listed as bare letters and get their suffix here, while package names
        // already carry theirs.
        const QString name = letter + ".jpg";
        leads << name;
        ok = writeImage(drawLeadType(letter), resources.filePath("ltypes/" + name), "jpeg") && ok;
        entries << QrcEntry{"ltypes/" + name, {}};
    }
    // The keep lists hold bare file names without the folder, in the form the directory listing
    // returns.
    removeStale(QDir(resources.filePath("ctypes")), packages, "*.jpg");
    removeStale(QDir(resources.filePath("ltypes")), leads, "*.jpg");
    return writeQrc(resources.filePath("kvx4ruletable.qrc"), entries) && ok;
}

bool writeHostIcons(const QDir& demo)
{
    if (!demo.mkpath("icons"))
        return fail("cannot create " + demo.filePath("icons"));
    QList<QrcEntry> entries;
    bool ok = true;
    const QStringList names = hostIconNames();
    for (const QString& name : names) {
        ok = writeImage(drawHostIcon(name), demo.filePath("icons/" + name), "png") && ok;
        // The alias drops the icons/ folder, so the host finds an icon by its bare file name
        // directly under the prefix.
        entries << QrcEntry{"icons/" + name, name};
    }
    removeStale(QDir(demo.filePath("icons")), names, "*.png");
    return writeQrc(demo.filePath("kvx4demo.qrc"), entries) && ok;
}

// One row per family (its variants in file order), then the lead types, then the icons,
// each picture at its size times zoom with its file name under it.
bool writeSheet(const QDir& resources, const QDir& demo, const QString& path, int zoom, const QRegularExpression& only,
                bool flat)
{
    // Cells name files on disk, so the sheet shows the pictures as written, JPEG losses included.
    struct Cell
    {
        QString file;
        QString label;
    };
    QList<QList<Cell>> rows;
    QList<Cell> row;
    QString family;
    for (const QString& name : packagePictureNames()) {
        // The first two characters are the family. A row ends when they change, which relies on
        // names of one family standing next to each other.
        if (name.left(2) != family && !row.isEmpty()) {
            rows << row;
            row.clear();
        }
        family = name.left(2);
        row << Cell{resources.filePath("ctypes/" + name), name};
    }
    rows << row;
    row.clear();
    for (const QString& letter : leadTypeLetters())
        row << Cell{resources.filePath("ltypes/" + letter + ".jpg"), letter + " " + leadTypeName(letter)};
    rows << row;
    row.clear();
    for (const QString& name : hostIconNames())
        row << Cell{demo.filePath("icons/" + name), name};
    rows << row;

    // The filter tests the label, not the path. Lead labels include the shape name, so --only can
    // select by that too.
    for (QList<Cell>& r : rows)
        r.erase(std::remove_if(r.begin(), r.end(), [&](const Cell& c) { return !only.match(c.label).hasMatch(); }),
                r.end());
    // Rows emptied by the filter are dropped, or each would leave a blank strip on the sheet.
    rows.erase(std::remove_if(rows.begin(), rows.end(), [](const QList<Cell>& r) { return r.isEmpty(); }),
               rows.end());
    if (flat) {
        QList<Cell> all;
        for (const QList<Cell>& r : rows)
            all << r;
        rows = {all};
    }
    // At most ten pictures a row.
    QList<QList<Cell>> wrapped;
    // A row of 23 cells becomes rows of 10, 10 and 3.
    for (const QList<Cell>& r : rows)
        for (int i = 0; i < r.size(); i += 10)
            wrapped << r.mid(i, 10);
    rows = wrapped;
    const int labelHeight = 12, gap = 6;
    // First pass: load and scale the pictures and add up the sheet size. The drawing pass below
    // must use the same cell width and row height, or pictures would run off the sheet.
    QList<QList<QImage>> images;
    int width = 0, height = 0;
    for (const QList<Cell>& r : rows) {
        QList<QImage> line;
        int w = 0, h = 0;
        for (const Cell& c : r) {
            QImage img(c.file);
            if (img.isNull())
                return fail("cannot read " + c.file);
            img = img.scaled(img.size() * zoom);
            // A cell is at least 64 * zoom wide, which leaves small icons room for a label. A
            // 60-pixel picture at zoom 1 takes 64 + 6 = 70 pixels.
            w += std::max(img.width(), 64 * zoom) + gap;
            h = std::max(h, img.height());
            line << img;
        }
        images << line;
        width = std::max(width, w);
        height += h + labelHeight + gap;
    }
    // The extra gap is the left and top margin. With no matching picture the sheet is still a
    // valid 6 x 6 image.
    QImage sheet(width + gap, height + gap, QImage::Format_RGB32);
    sheet.fill(QColor(208, 211, 216));
    QPainter p(&sheet);
    QFont font = p.font();
    font.setPixelSize(9);
    p.setFont(font);
    int y = gap;
    for (int i = 0; i < rows.size(); ++i) {
        int x = gap, h = 0;
        for (int j = 0; j < rows[i].size(); ++j) {
            const QImage& img = images[i][j];
            // A light backdrop goes under each picture, so transparent parts of an icon do not
            // show the darker sheet colour.
            QImage backdrop(img.size(), QImage::Format_RGB32);
            backdrop.fill(QColor(236, 236, 236));
            p.drawImage(x, y, backdrop);
            p.drawImage(x, y, img);
            const int cw = std::max(img.width(), 64 * zoom);
            p.setPen(Qt::black);
            p.drawText(QRect(x - 2, y + img.height(), cw + gap, labelHeight), Qt::AlignLeft | Qt::AlignVCenter,
                       rows[i][j].label.section('/', -1).remove(".jpg").remove(".png"));
            x += cw + gap;
            h = std::max(h, img.height());
        }
        y += h + labelHeight + gap;
    }
    p.end();
    return writeImage(sheet, path, "png");
}

} // namespace

int main(int argc, char** argv)
{
    // The platform plugin is chosen when the application object is built, so this must come first.
    // It lets the tool run without a display, and a value set by the user wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription("Draws the package and lead-type pictures and the demo host's icons.");
    parser.addHelpOption();
    parser.addPositionalArgument("resources", "the resources/ folder of the source tree");
    parser.addPositionalArgument("demo", "the demo/ folder of the source tree");
    QCommandLineOption sheet("sheet", "also write a contact sheet of all pictures to <file>", "file");
    QCommandLineOption zoom("zoom", "magnify the contact sheet <n> times", "n", "1");
    QCommandLineOption only("only", "put only pictures whose name matches <regexp> on the sheet", "regexp", ".");
    parser.addOption(sheet);
    parser.addOption(zoom);
    QCommandLineOption flat("flat", "do not start a new sheet row for each family");
    parser.addOption(only);
    parser.addOption(flat);
    parser.process(app);
    const QStringList args = parser.positionalArguments();
    if (args.size() != 2) {
        fail("expected the resources and demo folders");
        // showHelp ends the process with status 2, so the argument accesses below always find two
        // entries.
        parser.showHelp(2);
    }
    const QDir resources(args[0]), demo(args[1]);
    bool ok = writeLibraryPictures(resources);
    // The icons are written even if the library pictures failed.
    ok = writeHostIcons(demo) && ok;
    // The sheet reads the written files back, so it is made only after both steps succeeded. A
    // zoom that is not a number converts to 0 and is raised to 1.
    if (ok && parser.isSet(sheet))
        ok = writeSheet(resources, demo, parser.value(sheet), std::max(1, parser.value(zoom).toInt()),
                        QRegularExpression(parser.value(only)), parser.isSet(flat));
    return ok ? 0 : 1;
}

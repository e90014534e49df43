// kvx4-gen-supplier: writes one supplier folder of generated rule sets into a data root,
// for benchmarks, stress tests and the large bundled sample supplier.
//
//   kvx4-gen-supplier --root DIR --name NAME [--classification N] [--soldering N] [--dprs N] [--seed S]

#include "rule_json.h"
#include "supplier_generator.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QJsonDocument>
#include <QSaveFile>
#include <QTextStream>

#include <cstdio>

namespace {

// Upper limit for each of the row counts, checked in readCount.
const int kMaxRows = 1000000;

// One buffered stream shared by the error messages; what it still holds is flushed when it is
// destroyed at exit.
QTextStream& err()
{
    static QTextStream stream(stderr);
    return stream;
}

// An option that is not given leaves value at the caller's default and counts as success. The
// value changes only when the text passes: 0 is accepted, while "12x", "-1" and "1000001" are
// refused.
bool readCount(const QCommandLineParser& parser, const QString& option, int& value)
{
    if (!parser.isSet(option))
        return true;
    bool ok = false;
    const int n = parser.value(option).toInt(&ok);
    if (!ok || n < 0 || n > kMaxRows) {
        err() << "kvx4-gen-supplier: --" << option << " needs a whole number from 0 to " << kMaxRows
              << ", got \"" << parser.value(option) << "\"\n";
        return false;
    }
    value = n;
    return true;
}

// Writes the document atomically: the old file stays intact when anything fails.
bool writeJson(const QString& path, const QJsonObject& object)
{
    // QSaveFile writes to a temporary file and puts it in place in commit(). Returning before that
    // discards the temporary.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        err() << "kvx4-gen-supplier: cannot write " << path << ": " << file.errorString() << "\n";
        return false;
    }
    const QByteArray bytes = QJsonDocument(object).toJson(QJsonDocument::Indented);
    // A short write must stop before commit, or a cut-off document would replace the old file.
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        err() << "kvx4-gen-supplier: cannot write " << path << ": " << file.errorString() << "\n";
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("kvx4-gen-supplier");

    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Writes DIR/suppliers/NAME/ with classification.json, soldering.json and dprs/<Type>.json\n"
        "holding generated rules (lengths in inches). The same seed and counts give the same files.");
    parser.addHelpOption();
    parser.addOption({"root", "Data root to write into.", "DIR"});
    parser.addOption({"name", "Supplier (folder) name.", "NAME"});
    parser.addOption({"classification", "Classification rows (default 200).", "N"});
    parser.addOption({"soldering", "Soldering rows (default 36).", "N"});
    parser.addOption({"dprs", "Rows of each of the seven DPRS tables (default 12).", "N"});
    parser.addOption({"seed", "Seed of the generator (default 1).", "S"});
    // Handles --help and unknown options itself by ending the program, so the code below sees a
    // command line that parsed.
    parser.process(app);

    const QString root = parser.value("root");
    const QString name = parser.value("name");
    // The name is tested with isSet, so that an empty name given on purpose reaches the name check
    // and gets its more exact message. Wrong arguments end with 1, failures on disk with 2.
    if (root.isEmpty() || !parser.isSet("name")) {
        err() << "kvx4-gen-supplier: --root and --name are required (see --help)\n";
        return 1;
    }
    // Must come before the folder path is built, because the name becomes one part of that path
    // and a separator in it would lead elsewhere.
    if (!KVX4Gen::isValidSupplierName(name)) {
        err() << "kvx4-gen-supplier: \"" << name << "\" cannot be a supplier name"
              << " (empty, \".\", \"..\", or it contains \"/\", \"\\\" or a control character)\n";
        return 1;
    }
    int classificationRows = 200;
    int solderingRows = 36;
    int dprsRows = 12;
    if (!readCount(parser, "classification", classificationRows) || !readCount(parser, "soldering", solderingRows)
        || !readCount(parser, "dprs", dprsRows))
        return 1;
    quint64 seed = 1;
    if (parser.isSet("seed")) {
        bool ok = false;
        seed = parser.value("seed").toULongLong(&ok);
        if (!ok) {
            err() << "kvx4-gen-supplier: --seed needs a whole number, got \"" << parser.value("seed") << "\"\n";
            return 1;
        }
    }

    const QString folder = QDir(root).filePath("suppliers/" + name);
    // Creates the supplier folder on the way, and succeeds if the folders already exist.
    if (!QDir().mkpath(folder + "/dprs")) {
        err() << "kvx4-gen-supplier: cannot create " << folder << "/dprs\n";
        return 2;
    }

    // One seeded generator serves the whole run. Keep the order of the calls below, since a
    // changed order of draws may change the files that a seed gives.
    KVX4Gen::SupplierGenerator generator(seed);
    // The first failure ends the run; files written before it stay.
    if (!writeJson(folder + "/classification.json", generator.classification(classificationRows))
        || !writeJson(folder + "/soldering.json", generator.soldering(solderingRows)))
        return 2;
    const QStringList aliases = generator.aliases();
    // The type name serves both as the file name and as the choice of table.
    for (const QString& type : KVX4Gen::SupplierGenerator::dprsTypeNames()) {
        if (!writeJson(folder + "/dprs/" + type + ".json", generator.dprs(type, dprsRows, aliases)))
            return 2;
    }
    QTextStream(stdout) << "kvx4-gen-supplier: wrote " << QDir::toNativeSeparators(folder) << " ("
                        << classificationRows << " classification, " << solderingRows << " soldering, "
                        << dprsRows << " rows per DPRS table, seed " << seed << ")\n";
    return 0;
}

// Saves of a large generated supplier that do not finish: the saving process killed with SIGKILL at
// random moments, and saves that fail for want of room (a file-size limit, a full small file system) or
// of write permission. The file on disk is always one whole version; nothing unsaved is lost.
#include "datadef_fixture.h"

#include <brimel_rule_set_json.h>
#include <kvx4_datadef.h>

#include <QProcess>
#include <QRandomGenerator>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace KVX4DataDef;
using namespace DatadefFixture;
using BrimelGenerics::LeadRulesSet;
using BrimelGenerics::RuleSetJson;

namespace {

const QString kSupplier = QStringLiteral("Big");
// Exit code of a child whose set-up (before exec) was refused by the system.
const int kSetupRefused = 77;
const uid_t kNobody = 65534;

// The save child, set up between fork and exec as a case asks.
class SaveChild : public QProcess
{
public:
    enum Setup { Plain, FileSizeLimit, Unprivileged, SmallFileSystem };

    Setup setup = Plain;
    rlim_t fileSizeLimit = 0;
    QByteArray mountPoint;
    QByteArray mountOptions;

protected:
    // Runs in the forked child: only system calls, no allocation.
    void setupChildProcess() override
    {
        switch (setup) {
        case Plain:
            break;
        case FileSizeLimit: {
            // Writes past the limit fail with EFBIG instead of killing the process.
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{fileSizeLimit, fileSizeLimit};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
                _exit(kSetupRefused);
            break;
        }
        case Unprivileged:
            if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0))
                _exit(kSetupRefused);
            break;
        case SmallFileSystem:
            // A private mount namespace, so the small file system is seen by this child only.
            if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
                || mount("tmpfs", mountPoint.constData(), "tmpfs", 0, mountOptions.constData()) != 0)
                _exit(kSetupRefused);
            break;
        }
    }
};

QString childProgram()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/crash_save_child");
}

// The "key value" lines of a finished save child.
QHash<QString, QString> reportOf(const QByteArray& output)
{
    QHash<QString, QString> report;
    for (const QByteArray& line : output.split('\n')) {
        const int space = line.indexOf(' ');
        if (space > 0)
            report.insert(QString::fromUtf8(line.left(space)), QString::fromUtf8(line.mid(space + 1)));
    }
    return report;
}

bool makeReadableByAll(const QString& path)
{
    return ::chmod(QFile::encodeName(path).constData(), 0755) == 0;
}

} // namespace

// One sequence of kills in a data root of its own: starts the save child and, once it has finished a random
// number of saves (0-2), kills it either after a random delay (0-199 ms) or at once on a random one (1-6) of
// the next changes in the supplier folder (inotify), so that kills also land while a file is being
// written. Then checks the root and starts the next child, until `kills` kills are done. Faults are
// collected, not asserted, as it runs in the event loop.
class KillLane : public QObject
{
    Q_OBJECT
public:
    KillLane(quint32 seed, int kills, const QList<QByteArray>& versions, const QStringList& sets)
        : mSeed(seed), mRandom(seed), mKillsWanted(kills), mVersions(versions), mSets(sets)
    {
    }

    ~KillLane() override
    {
        if (mWatch >= 0)
            ::close(mWatch);
    }

    bool prepare(const QByteArray& initial)
    {
        mPath = mRoot.path() + "/suppliers/" + kSupplier + "/classification.json";
        if (!mRoot.isValid() || !writeFile(mPath, initial))
            return false;
        mWatch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (mWatch < 0
            || inotify_add_watch(mWatch, QFile::encodeName(QFileInfo(mPath).path()).constData(),
                                 IN_CREATE | IN_MODIFY | IN_MOVED_TO | IN_CLOSE_WRITE | IN_DELETE | IN_ATTRIB)
                < 0)
            return false;
        auto* notifier = new QSocketNotifier(mWatch, QSocketNotifier::Read, this);
        connect(notifier, &QSocketNotifier::activated, this, &KillLane::folderChanged);
        return true;
    }

    void startChild()
    {
        mSavesToWait = int(mRandom.bounded(3));
        mOnChange = mRandom.bounded(2) == 1;
        mDelayMs = mOnChange ? -1 : int(mRandom.bounded(200));
        mChangesToWait = 1 + int(mRandom.bounded(6));
        mReady = false;
        mChild = std::make_unique<QProcess>();
        connect(mChild.get(), &QProcess::readyReadStandardOutput, this, &KillLane::readLines);
        connect(mChild.get(), QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
                &KillLane::childEnded);
        connect(mChild.get(), &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
            if (error != QProcess::FailedToStart)
                return;
            mFailures << QStringLiteral("seed %1: %2 does not start").arg(mSeed).arg(childProgram());
            emit finished();
        });
        mChild->start(childProgram(), {"loop", mRoot.path(), kSupplier, mSets.at(0), mSets.at(1)});
    }

    bool done() const { return mKills >= mKillsWanted || !mFailures.isEmpty(); }
    quint32 seed() const { return mSeed; }
    int kills() const { return mKills; }
    int savesFinished() const { return mSavesFinished; }
    int versionsSeen() const { return mVersionsSeen.size(); }
    int temporariesRemoved() const { return mTemporariesRemoved; }
    const QStringList& failures() const { return mFailures; }

signals:
    void finished();

private:
    void readLines()
    {
        while (mChild->canReadLine()) {
            const QString line = QString::fromUtf8(mChild->readLine()).trimmed();
            if (line == QLatin1String("ready")) {
                mReady = true;
            } else if (line.startsWith(QLatin1String("saved"))) {
                ++mSavesFinished;
                --mSavesToWait;
                if (!line.endsWith(QLatin1String(" 0")))
                    mFailures << QStringLiteral("seed %1: the child's save failed: %2").arg(mSeed).arg(line);
            }
        }
        if (mReady && mSavesToWait <= 0 && !mKillArmed) {
            mKillArmed = true;
            if (!mOnChange) {
                const qint64 pid = mChild->processId();
                QTimer::singleShot(mDelayMs, this, [pid] { ::kill(static_cast<pid_t>(pid), SIGKILL); });
            }
        }
    }

    void folderChanged()
    {
        alignas(inotify_event) char events[4096];
        ssize_t length = 0;
        int changes = 0;
        while ((length = ::read(mWatch, events, sizeof events)) > 0) {
            for (ssize_t at = 0; at < length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(events + at);
                at += ssize_t(sizeof(inotify_event) + event->len);
                ++changes;
            }
        }
        if (!mChild || !mKillArmed || !mOnChange || mChangesToWait <= 0)
            return;
        mChangesToWait -= changes;
        if (mChangesToWait <= 0)
            ::kill(static_cast<pid_t>(mChild->processId()), SIGKILL);
    }

    void childEnded(int exitCode, QProcess::ExitStatus status)
    {
        const QString where = mOnChange ? QStringLiteral("seed %1, kill %2 (on a change)").arg(mSeed).arg(mKills)
                                        : QStringLiteral("seed %1, kill %2 (%3 ms)").arg(mSeed).arg(mKills).arg(mDelayMs);
        mKillArmed = false;
        mOnChange = false;
        if (status != QProcess::CrashExit)
            mFailures << QStringLiteral("%1: the child ended by itself (%2): %3")
                             .arg(where).arg(exitCode).arg(QString::fromUtf8(mChild->readAllStandardError()));
        else
            check(where);
        ++mKills;
        mChild.release()->deleteLater();
        if (done())
            emit finished();
        else
            startChild();
    }

    void check(const QString& where)
    {
        const QByteArray onDisk = readFile(mPath);
        if (!mVersions.contains(onDisk)) {
            mFailures << QStringLiteral("%1: the file (%2 bytes) is none of the saved versions").arg(where).arg(onDisk.size());
            return;
        }
        mVersionsSeen.insert(onDisk);
        LogCapture log;
        SingleToneManager service(mRoot.path());
        if (!service.getClassificationRuleSet(kSupplier) || service.hasLoadError(kSupplier, ClassificationRules))
            mFailures << QStringLiteral("%1: the file does not load: %2").arg(where, log.joined());
        for (const QString& line : log.lines()) {
            if (line.contains(QLatin1String("temporary file of an interrupted save removed")))
                ++mTemporariesRemoved;
            else
                mFailures << QStringLiteral("%1: unexpected log line: %2").arg(where, line);
        }
        const QStringList left =
            QDir(QFileInfo(mPath).path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        if (left != QStringList{"classification.json"})
            mFailures << QStringLiteral("%1: left in the folder after an open: %2").arg(where, left.join(", "));
    }

    quint32 mSeed;
    QRandomGenerator mRandom;
    int mKillsWanted;
    QList<QByteArray> mVersions;
    QStringList mSets;
    QTemporaryDir mRoot;
    QString mPath;
    std::unique_ptr<QProcess> mChild;
    int mSavesToWait = 0;
    int mDelayMs = 0;
    bool mOnChange = false;
    int mChangesToWait = 0;
    int mWatch = -1;
    bool mReady = false;
    bool mKillArmed = false;
    int mKills = 0;
    int mSavesFinished = 0;
    int mTemporariesRemoved = 0;
    QSet<QByteArray> mVersionsSeen;
    QStringList mFailures;
};

class TestCrashSave : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void killedWhileSaving();
    void failedSaveKeepsData_data();
    void failedSaveKeepsData();

private:
    // A data root holding supplier Big with `classification` as its classification file.
    bool makeRoot(const QString& root, const QByteArray& classification) const;

    QTemporaryDir mGenerated;
    QString mPathA;
    QString mPathB;
    QByteArray mGeneratedA; // the generator's bytes: the file before any save
    QByteArray mSavedA;     // what the service writes for A and for B
    QByteArray mSavedB;
};

void TestCrashSave::initTestCase()
{
    QVERIFY(mGenerated.isValid());
    QVERIFY2(QFileInfo(childProgram()).isExecutable(), qPrintable(childProgram()));
    for (const char* seed : {"21", "22"}) {
        QProcess generator;
        generator.start(QStringLiteral(KVX4_GEN_SUPPLIER),
                        {"--root", mGenerated.path(), "--name", QStringLiteral("S%1").arg(seed), "--classification",
                         "800", "--soldering", "0", "--dprs", "0", "--seed", seed});
        QVERIFY(generator.waitForFinished(-1));
        QVERIFY2(generator.exitStatus() == QProcess::NormalExit && generator.exitCode() == 0,
                 generator.readAllStandardError().constData());
    }
    mPathA = mGenerated.path() + "/suppliers/S21/classification.json";
    mPathB = mGenerated.path() + "/suppliers/S22/classification.json";
    mGeneratedA = readFile(mPathA);
    QString error;
    const std::unique_ptr<LeadRulesSet> a = RuleSetJson::read(mPathA, &error);
    QVERIFY2(a, qPrintable(error));
    const std::unique_ptr<LeadRulesSet> b = RuleSetJson::read(mPathB, &error);
    QVERIFY2(b, qPrintable(error));
    QVERIFY(!a->sameContent(*b));
    mSavedA = RuleSetJson::toJson(*a);
    mSavedB = RuleSetJson::toJson(*b);
    QVERIFY(mSavedA != mSavedB && mSavedA != mGeneratedA);
    // Large enough that a save takes a while, and that one version cannot be taken for the other.
    QVERIFY2(mSavedA.size() > 1000000, qPrintable(QString::number(mSavedA.size())));
}

bool TestCrashSave::makeRoot(const QString& root, const QByteArray& classification) const
{
    return writeFile(root + "/suppliers/" + kSupplier + "/classification.json", classification);
}

// The child saves A and B in turn and is killed after a random number of finished saves plus a random
// delay. Every time, the file is a whole version, and the next service open loads it, removes what the
// killed save left beside it and reports nothing else. Three lanes (seeds, roots) run side by side.
void TestCrashSave::killedWhileSaving()
{
    const int killsPerLane = 20;
    const QList<QByteArray> versions{mGeneratedA, mSavedA, mSavedB};
    std::vector<std::unique_ptr<KillLane>> lanes;
    QEventLoop loop;
    for (quint32 seed : {1u, 2u, 3u}) {
        auto lane = std::make_unique<KillLane>(seed, killsPerLane, versions, QStringList{mPathA, mPathB});
        QVERIFY(lane->prepare(mGeneratedA));
        connect(lane.get(), &KillLane::finished, &loop, [&lanes, &loop] {
            if (std::all_of(lanes.begin(), lanes.end(), [](const auto& l) { return l->done(); }))
                loop.quit();
        });
        lanes.push_back(std::move(lane));
    }
    for (const auto& lane : lanes)
        lane->startChild();
    QTimer::singleShot(600000, &loop, &QEventLoop::quit);
    loop.exec();
    for (const auto& lane : lanes) {
        QVERIFY2(lane->done(), qPrintable(QStringLiteral("lane %1 did not finish").arg(lane->seed())));
        QVERIFY2(lane->failures().isEmpty(), qPrintable(lane->failures().join('\n')));
        QCOMPARE(lane->kills(), killsPerLane);
        // The kills fell among finished saves: the file went through more than one version.
        QVERIFY(lane->versionsSeen() > 1);
        qInfo("seed %u: %d kills, %d saves finished, %d versions seen, %d temporary files removed", lane->seed(),
              lane->kills(), lane->savesFinished(), lane->versionsSeen(), lane->temporariesRemoved());
    }
}

void TestCrashSave::failedSaveKeepsData_data()
{
    QTest::addColumn<int>("setup");
    QTest::newRow("file size limit") << int(SaveChild::FileSizeLimit);
    QTest::newRow("read-only folder") << int(SaveChild::Unprivileged);
    QTest::newRow("full small file system") << int(SaveChild::SmallFileSystem);
}

// A save that cannot be written gives a failed status, leaves the old file byte for byte and no
// temporary beside it, and the service keeps the unsaved set as the supplier's set.
void TestCrashSave::failedSaveKeepsData()
{
    QFETCH(int, setup);
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    const QString root = scratch.path() + "/root";
    const QString folder = root + "/suppliers/" + kSupplier;
    const QString path = folder + "/classification.json";
    QStringList arguments{"save", root, kSupplier, mPathB};
    SaveChild child;
    child.setup = static_cast<SaveChild::Setup>(setup);
    switch (child.setup) {
    case SaveChild::FileSizeLimit:
        QVERIFY(makeRoot(root, mGeneratedA));
        child.fileSizeLimit = rlim_t(mGeneratedA.size() / 4);
        break;
    case SaveChild::Unprivileged:
        QVERIFY(makeRoot(root, mGeneratedA));
        // Root may write anywhere: the child gives up root before it saves.
        for (const QString& open : {scratch.path(), root, root + "/suppliers", mGenerated.path(),
                                    mGenerated.path() + "/suppliers", QFileInfo(mPathB).path()})
            QVERIFY2(makeReadableByAll(open), qPrintable(open));
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0555) == 0);
        break;
    case SaveChild::SmallFileSystem: {
        // The child mounts a file system with room for the old file but not for a new one beside it, and
        // copies the root into it.
        const QString source = scratch.path() + "/source";
        QVERIFY(makeRoot(source, mGeneratedA));
        QVERIFY(QDir().mkpath(root));
        child.mountPoint = QFile::encodeName(root);
        child.mountOptions = QByteArray("size=") + QByteArray::number((mGeneratedA.size() + 256 * 1024) / 1024) + "k";
        arguments << source;
        break;
    }
    case SaveChild::Plain:
        QFAIL("no failing setup");
    }

    child.start(childProgram(), arguments);
    QVERIFY(child.waitForFinished(-1));
    const QByteArray errors = child.readAllStandardError();
    if (child.exitCode() == kSetupRefused) {
        if (child.setup == SaveChild::Unprivileged)
            QSKIP("this system does not let the test drop root for the child, so a read-only folder cannot be made");
        QSKIP("this system does not let the test mount a small file system (a private tmpfs)");
    }
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, errors.constData());
    const QHash<QString, QString> report = reportOf(child.readAllStandardOutput());
    QVERIFY2(report.value("save").toInt() != 0, errors.constData());
    QCOMPARE(report.value("unsaved"), QString("1"));
    QCOMPARE(report.value("held"), QString("1"));
    QCOMPARE(report.value("after"), report.value("before"));
    QCOMPARE(report.value("files"), QString("classification.json"));
    QVERIFY2(errors.contains(path.toUtf8()), errors.constData()); // the log line names the file
    if (child.setup != SaveChild::SmallFileSystem) {
        QCOMPARE(readFile(path), mGeneratedA);
        ::chmod(QFile::encodeName(folder).constData(), 0755);
    }
}

QTEST_GUILESS_MAIN(TestCrashSave)
#include "tst_crash_save.moc"

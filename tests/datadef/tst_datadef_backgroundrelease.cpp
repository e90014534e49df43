// Objects let go of in the background: freed off the calling thread when nobody else holds them, left to
// their other holders otherwise; a stored rule set frees the one it replaces that way.
#include "datadef_fixture.h"

#include <brimel_generics.h>
#include <datadef_backgroundrelease.h>
#include <kvx4_datadef.h>

#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <memory>
#include <thread>

using namespace KVX4DataDef;
using namespace DatadefFixture;

namespace {

// Where and whether the object it stands for was freed.
struct Freed
{
    std::atomic<bool> done{false};
    std::thread::id on;
};

std::shared_ptr<const int> tracked(Freed& freed)
{
    return std::shared_ptr<const int>(new int(7), [&freed](const int* value) {
        freed.on = std::this_thread::get_id();
        delete value;
        freed.done = true;
    });
}

} // namespace

class TestDatadefBackgroundRelease : public QObject
{
    Q_OBJECT
private slots:
    void freedOffThisThreadUnlessShared();
    void replacedRuleSetIsFreed();
};

void TestDatadefBackgroundRelease::freedOffThisThreadUnlessShared()
{
    Freed alone;
    BackgroundRelease::release(tracked(alone));
    BackgroundRelease::waitUntilDone();
    QVERIFY(alone.done);
    QVERIFY(alone.on != std::this_thread::get_id());

    // Still held elsewhere: the other holder frees it, where it lets go.
    Freed shared;
    std::shared_ptr<const int> other = tracked(shared);
    BackgroundRelease::release(other);
    BackgroundRelease::waitUntilDone();
    QVERIFY(!shared.done);
    QCOMPARE(*other, 7);
    other.reset();
    QVERIFY(shared.done);
    QVERIFY(shared.on == std::this_thread::get_id());

    BackgroundRelease::release(nullptr);
    BackgroundRelease::waitUntilDone();
}

void TestDatadefBackgroundRelease::replacedRuleSetIsFreed()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString root = dir.filePath("root");
    QVERIFY(makeRoot(root, {"Alpha"}));
    SingleToneManager service(root);
    QVERIFY(service.getClassificationRuleSet("Alpha"));
    const std::weak_ptr<const BrimelGenerics::LeadRulesSet> read = service.shareRuleSet("Alpha", ClassificationRules);
    const std::shared_ptr<const BrimelGenerics::LeadRulesSet> kept = service.shareRuleSet("Alpha", ClassificationRules);
    QVERIFY(!read.expired());

    auto first = std::shared_ptr<const BrimelGenerics::LeadRulesSet>(
        BrimelGenerics::RuleSetJson::fromJson(ruleSetJson("first"), "fixture").release());
    const std::weak_ptr<const BrimelGenerics::LeadRulesSet> firstSeen = first;
    QCOMPARE(service.storeSharedRuleSet("Alpha", std::move(first), ClassificationRules), 0);
    BackgroundRelease::waitUntilDone();
    // The set read from the file is shared by the caller: it stays as it was.
    QVERIFY(!read.expired());
    QCOMPARE(kept->conditionNames(), QStringList{conditionOf("Alpha", 7)});

    QCOMPARE(service.storeRuleSet("Alpha", BrimelGenerics::RuleSetJson::fromJson(ruleSetJson("second"), "fixture").release(),
                                  ClassificationRules),
             0);
    BackgroundRelease::waitUntilDone();
    QVERIFY(firstSeen.expired());
    QCOMPARE(service.getClassificationRuleSet("Alpha")->conditionNames(), QStringList{"second"});
    QCOMPARE(service.saveSupplierData("Alpha", SaveClassification), 0);
    QCOMPARE(SingleToneManager(root).getClassificationRuleSet("Alpha")->conditionNames(), QStringList{"second"});
}

QTEST_GUILESS_MAIN(TestDatadefBackgroundRelease)
#include "tst_datadef_backgroundrelease.moc"

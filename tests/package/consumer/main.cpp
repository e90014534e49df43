// Links the installed library, opens the installed sample data root and lists its suppliers.
#include <kvx4_datadef.h>
#include <kvx4_dprstable.h>
#include <kvx4_dprstablewidgets.h>
#include <kvx4_ruletablewidgets.h>

#include <QApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString root = KVX4DataDef::SingleToneManager::bundledDataRoot();
    KVX4DataDef::SingleToneManager service(root);
    const QStringList suppliers = service.getSupplierNames();
    std::printf("%s: %d suppliers\n", qPrintable(root), int(suppliers.size()));
    LineEdit edit(nullptr, 0);
    // The DPRS editor and its rule table are reachable from the installed headers.
    std::printf("%s over %s\n", KVX4RuleTable::DprsEditor::staticMetaObject.className(),
                qPrintable(KVX4RuleTable::DprsTableManager::tableName()));
    return suppliers.isEmpty() ? 1 : 0;
}

/*
 * Lets C callers reach the data-definition service: each function turns its local 8-bit strings
 * into QString and passes them to the one SingleToneManager, whose int result the test functions
 * return unchanged. Only the description function writes text back, shortened by fitted() to the
 * caller's fixed buffer.
 */
#include "datadef_proxybase.h"

#include "singletone_manager.h"

#include <QByteArray>
#include <QString>
#include <cstring>

using KVX4DataDef::SingleToneManager;

namespace {

// A null pointer becomes a null QString, so the manager gets an empty text instead of a crash
// here.
QString fromLocal(const char* text)
{
    return text ? QString::fromLocal8Bit(text) : QString();
}

// The text in the local encoding, shortened by whole characters to fit `size` - 1 bytes.
QByteArray fitted(const QString& text, int size)
{
    const QByteArray bytes = text.toLocal8Bit();
    if (bytes.size() < size)
        return bytes;
    // The longest prefix that fits; the encoded length grows with the prefix.
    int low = 0;
    int high = text.size();
    // Bisection: a prefix of low characters fits, one longer than high does not. Rounding mid up
    // makes low advance when the two are neighbours; 600 ASCII characters with size 512 end at
    // 511.
    while (low < high) {
        const int mid = (low + high + 1) / 2;
        if (text.left(mid).toLocal8Bit().size() < size)
            low = mid;
        else
            high = mid - 1;
    }
    // A cut between the halves of a surrogate pair would leave a broken character, so the first
    // half goes too.
    if (low > 0 && text.at(low - 1).isHighSurrogate())
        --low;
    return text.left(low).toLocal8Bit();
}

} // namespace

extern "C" {

int kvx4__proxybase_eda_zvq_pkg_type_description(const char* name, char* description)
{
    if (!description)
        return KVX4DataDef::StatusInvalidArgument;
    const QString packageType = fromLocal(name);
    const QByteArray bytes =
        fitted(SingleToneManager::GetInstance()->getPackageTypeDescription(packageType), KVX4_PKG_TYPE_DESCRIPTION_SIZE);
    std::memcpy(description, bytes.constData(), static_cast<size_t>(bytes.size()));
    description[bytes.size()] = '\0';
    return KVX4DataDef::StatusOk;
}

int kvx4__proxybase_set_package_type(const char* supplier, const char* argument)
{
    return SingleToneManager::GetInstance()->runPackageTypeTest(fromLocal(supplier), fromLocal(argument));
}

int kvx4__proxybase_dprs_run_test(const char* supplier, const char* typeName)
{
    return SingleToneManager::GetInstance()->runDprsTest(fromLocal(supplier), fromLocal(typeName));
}

int kvx4__proxybase_cond_dprs_run_test(const char* supplier, const char* typeName, const char* condition)
{
    return SingleToneManager::GetInstance()->runDprsConditionTest(fromLocal(supplier), fromLocal(typeName),
                                                                  fromLocal(condition));
}

} // extern "C"

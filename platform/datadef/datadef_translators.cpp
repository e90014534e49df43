/*
 * Gives display texts for stored codes and column names by forwarding each call to the
 * process-wide service, so the translators hold no data and a change of data root shows in the
 * next call. The two code translators differ just in the key prefix they pass.
 */
#include "datadef_translators.h"

#include "singletone_manager.h"

namespace KVX4DataDef {

namespace {

class JedecNamesTranslate : public BrimelGenerics::TranslateClass
{
public:
    QString translate(const QString& value) const override
    {
        return SingleToneManager::GetInstance()->languageDisplayName(QStringLiteral("ctype_"), value);
    }
    QString translateName(const QString& name) const override { return translate(name); }
};

class PartSubtypeTranslate : public BrimelGenerics::TranslateClass
{
public:
    QString translate(const QString& value) const override
    {
        return SingleToneManager::GetInstance()->languageDisplayName(QStringLiteral("ltype_"), value);
    }
    QString translateName(const QString& name) const override { return translate(name); }
};

} // namespace

QString DisplayNamesTranslate::translate(const QString& value) const
{
    return SingleToneManager::GetInstance()->columnDisplayName(value);
}

QString DisplayNamesTranslate::translateName(const QString& name) const
{
    return SingleToneManager::GetInstance()->columnDisplayName(name);
}

BrimelGenerics::TranslateClass* NameTranslators::getJedecNamesTranslate()
{
    // Built on the first call and owned by this function: callers get the same pointer each time
    // and must not delete it.
    static JedecNamesTranslate translator;
    return &translator;
}

BrimelGenerics::TranslateClass* NameTranslators::getPartSubtypeTranslate()
{
    static PartSubtypeTranslate translator;
    return &translator;
}

} // namespace KVX4DataDef

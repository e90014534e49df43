/*
 * Turns message keys into shown text by looking each key up in one process-wide catalogue and
 * falling back to the text carried inside the key. A lookup tries the results cache first, then
 * the loaded translations, and remembers whichever text it settled on. Loading or unloading a
 * catalogue therefore also drops that cache, so that the next lookup of a key sees the new state.
 */
#include "gen_nls.h"
#include "gen_log.h"

#include <QFile>
#include <QHash>
#include <QTextStream>
#include <cstring>
#include <string>
#include <deque>
#include <unordered_map>

namespace {

const QByteArray kSeparator("@$@#");
const QByteArray kGeneral("@$@#GENERAL@$@#");

struct Catalogue
{
    QHash<QByteArray, QByteArray> translations; // "module\tnumber" -> local 8-bit text
    std::deque<std::string> storage; // every text handed out; never shrinks, so pointers stay valid
    std::unordered_map<std::string, const char*> results; // key -> text handed out
};

Catalogue& catalogue()
{
    static Catalogue c;
    return c;
}

// "module\tnumber" of a well-formed key, empty otherwise.
QByteArray catalogueId(const QByteArray& key)
{
    if (!key.startsWith(kSeparator))
        return {};
    // In "@$@#ui@$@#GENERAL@$@#12@$@#Save" this finds 6, so the module is the 2 bytes from 4, the
    // number the 2 bytes from 21, and the id "ui\t12".
    const int general = key.indexOf(kGeneral, kSeparator.size());
    if (general < 0)
        return {};
    const int numberStart = general + kGeneral.size();
    const int numberEnd = key.indexOf(kSeparator, numberStart);
    if (numberEnd < 0)
        return {};
    return key.mid(kSeparator.size(), general - kSeparator.size()) + '\t' + key.mid(numberStart, numberEnd - numberStart);
}

} // namespace

const char* gen__nls_nlst(const char* key)
{
    if (!key)
        return "";
    Catalogue& c = catalogue();
    auto found = c.results.find(key);
    if (found != c.results.end())
        return found->second;

    const QByteArray k(key);
    QByteArray text;
    // A malformed key gives an empty id. It matches nothing, since each stored id contains a tab,
    // and the fallback below applies.
    const auto translated = c.translations.constFind(catalogueId(k));
    if (translated != c.translations.constEnd()) {
        text = *translated;
    } else {
        const int last = k.lastIndexOf(kSeparator);
        text = last < 0 ? k : k.mid(last + kSeparator.size());
    }
    // Appending to a deque leaves its existing elements in place, so earlier c_str() pointers
    // survive; a vector could move the strings.
    c.storage.push_back(text.toStdString());
    const char* result = c.storage.back().c_str();
    c.results.emplace(key, result);
    return result;
}

bool gen__nls_load_catalogue(const QString& path)
{
    Catalogue& c = catalogue();
    if (path.isEmpty()) {
        c.translations.clear();
        // The storage is left alone, because callers may still hold pointers to texts from the old
        // catalogue.
        c.results.clear();
        return true;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        gen__log_write("INTERNAL", "cannot read message catalogue %s\n", qPrintable(path));
        return false;
    }
    QHash<QByteArray, QByteArray> loaded;
    QTextStream in(&file);
    in.setCodec("UTF-8");
    int lineNumber = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        ++lineNumber;
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList fields = line.split(QLatin1Char('\t'));
        // A tab inside the translation makes a fourth field, so such a line is logged and skipped
        // while the load goes on.
        if (fields.size() != 3) {
            gen__log_write("INTERNAL", "message catalogue %s line %d: expected module, number and text\n",
                           qPrintable(path), lineNumber);
            continue;
        }
        // A repeated module and number replaces the earlier text. Numbers are compared as text:
        // "012" does not serve message 12.
        loaded.insert(fields[0].toUtf8() + '\t' + fields[1].trimmed().toUtf8(), fields[2].toLocal8Bit());
    }
    c.translations = loaded;
    c.results.clear();
    return true;
}

QByteArray gen__nls_make_key(const char* module, int number, const char* englishText)
{
    return kSeparator + QByteArray(module) + kGeneral + QByteArray::number(number) + kSeparator + QByteArray(englishText);
}

QString gen__nls_message(const char* module, int number, const char* englishText)
{
    return QString::fromLocal8Bit(gen__nls_nlst(gen__nls_make_key(module, number, englishText).constData()));
}

int gen__str_strcmp(const char* a, const char* b)
{
    return std::strcmp(a ? a : "", b ? b : "");
}

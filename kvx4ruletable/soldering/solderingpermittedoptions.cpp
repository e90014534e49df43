/*
 * Builds the option rules that decide which values a soldering row may hold in a column, given
 * other values of that row. The constructor writes each rule as a list of string pairs and passes
 * it to addRule, which notes the governed column and the columns the rule looks at before the base
 * class receives it. Those notes answer governs and reads, so a caller can find out which row
 * values a check needs. In a list, the first pair names the column and the looked-at columns, and
 * the later pairs map a row pattern to the permitted values, with "|" between entries.
 */
#include "solderingpermittedoptions.h"

#include <datadef_translators.h>

namespace KVX4RuleTable {

namespace {

using BrimelGenerics::OptionRule;
using Pairs = QList<QPair<QString, QString>>;

// These take the place of an option list in the fillet pairs: plus marks a lead configuration that
// has the fillet, minus one that does not.
const QString kPlus = QStringLiteral("+");
const QString kMinus = QStringLiteral("-");
// The columns the fillet rules look at.
const QString kFilletKeys = QStringLiteral("LeadType|ExtLeadForm|PullBack|LeadFormation");

// Toe, heel and side fillets: allowed for these lead configurations; a row no pair matches is not
// handled, so the fillet stays allowed.
Pairs lengthFilletPairs(const QString& column)
{
    // Pattern fields follow the order of kFilletKeys, so "R|Concave||Corner|" means lead type R,
    // lead form Concave, nothing given for the pull-back, and formation Corner. Some patterns hold
    // a single space where others hold nothing. These are different strings, so keep the
    // distinction when editing a pair.
    return Pairs({{column, kFilletKeys},
                  {QStringLiteral("A|"), kPlus},
                  {QStringLiteral("B|"), kPlus},
                  {QStringLiteral("M|"), kPlus},
                  {QStringLiteral("N|Concave| |"), kMinus},
                  {QStringLiteral("N|Open-ring| |"), kMinus},
                  {QStringLiteral("N|| |"), kPlus},
                  {QStringLiteral("N||Yes|"), kPlus},
                  {QStringLiteral("R|Concave||Corner|"), kPlus}});
}

// Outer and inner fillets: only a concave corner wraparound has them.
Pairs cornerFilletPairs(const QString& column)
{
    return Pairs({{column, kFilletKeys},
                  {QStringLiteral("R|Concave||Corner|"), kPlus},
                  {QStringLiteral("N|Concave||"), kMinus},
                  {QStringLiteral("N|Open-ring||"), kMinus}});
}

// Made once and kept for the life of the library.
const OptionRule& flatLugRule()
{
    // The rule is built on the first call, and the language guarantees a single construction even
    // when two threads arrive together.
    static const OptionRule rule(
        Pairs({{QStringLiteral("FlatLug"), QStringLiteral("LeadType")}, {QStringLiteral("F|"), QStringLiteral("Yes|No")}}),
        true);
    return rule;
}

} // namespace

// The addRule calls below run this class's version even if a further class overrides it, because
// virtual calls in a constructor do not reach derived classes. The two record members already
// exist at that point.
SolderingPermittedOptions::SolderingPermittedOptions()
{
    // addRule keeps a copy of each rule.
    const OptionRule extLeadForm(Pairs({{QStringLiteral("ExtLeadForm"), QStringLiteral("LeadType")},
                                        {QStringLiteral("A|"), QStringLiteral("Butt|Flatten-Post")},
                                        {QStringLiteral("B|"), QStringLiteral("Collapsing|Non-collapsing")},
                                        {QStringLiteral("N|"), QStringLiteral("Concave|Open-ring")},
                                        {QStringLiteral("R|"), QStringLiteral("Nibble|Ring|Concave|Convex")}}),
                                 true);
    addRule(&extLeadForm);
    addRule(&flatLugRule());
    const OptionRule subType(
        Pairs({{QStringLiteral("SubType"), QStringLiteral("LeadType")}, {QStringLiteral("L|"), QStringLiteral("E|O")}}),
        true);
    addRule(&subType);
    const OptionRule leadFormation(Pairs({{QStringLiteral("LeadFormation"), QStringLiteral("LeadType")},
                                          {QStringLiteral("N|"), QStringLiteral("Quad")},
                                          {QStringLiteral("R|"), QStringLiteral("Corner")}}),
                                   true);
    addRule(&leadFormation);
    const OptionRule packageType(Pairs({{QStringLiteral("PackageType"), QStringLiteral("LeadType")},
                                        {QStringLiteral("L|"), QStringLiteral("CY")},
                                        {QStringLiteral("N|"), QStringLiteral("GA|SO")}}),
                                 true);
    addRule(&packageType);
    const OptionRule pullBack(
        Pairs({{QStringLiteral("PullBack"), QStringLiteral("LeadType")}, {QStringLiteral("N|"), QStringLiteral("Yes|No")}}),
        true);
    addRule(&pullBack);
    // Unlike toe, heel and side, this list has no pair for lead type R, so a concave corner row
    // matches nothing here.
    const OptionRule periphery(Pairs({{QStringLiteral("Periphery"), kFilletKeys},
                                      {QStringLiteral("A|"), kPlus},
                                      {QStringLiteral("B|"), kPlus},
                                      {QStringLiteral("M|"), kPlus},
                                      {QStringLiteral("N|Concave||"), kMinus},
                                      {QStringLiteral("N|Open-ring||"), kMinus},
                                      {QStringLiteral("N|| |"), kPlus},
                                      {QStringLiteral("N||Yes|"), kPlus}}),
                               true);
    addRule(&periphery);
    const OptionRule inner(cornerFilletPairs(QStringLiteral("Inner")), true);
    addRule(&inner);
    const OptionRule outer(cornerFilletPairs(QStringLiteral("Outer")), true);
    addRule(&outer);
    // False goes with the toe, heel and side pairs, where an unmatched row keeps its fillet; the
    // other rules pass true.
    const OptionRule toe(lengthFilletPairs(QStringLiteral("Toe")), false);
    addRule(&toe);
    const OptionRule heel(lengthFilletPairs(QStringLiteral("Heel")), false);
    addRule(&heel);
    const OptionRule side(lengthFilletPairs(QStringLiteral("Side")), false);
    addRule(&side);

    addTranslator(KVX4DataDef::NameTranslators::getPartSubtypeTranslate());
}

SolderingPermittedOptions::~SolderingPermittedOptions() = default;

// A null or invalid rule leaves no record but still reaches the base class. The "Toe" rule, for
// example, records Toe as governed and lists Toe, LeadType, ExtLeadForm, PullBack and
// LeadFormation as read; a second rule for Toe would add just the names not yet listed.
void SolderingPermittedOptions::addRule(const OptionRule* rule)
{
    if (rule && rule->isValid()) {
        mGoverned.insert(rule->getColumn());
        QStringList& read = mRead[rule->getColumn()];
        const QStringList names = QStringList{rule->getColumn()} + rule->getLookedAtColumns();
        for (const QString& name : names) {
            if (!read.contains(name, Qt::CaseInsensitive))
                read << name;
        }
    }
    PermittedOptions::addRule(rule);
}

bool SolderingPermittedOptions::reads(const QString& column, const QString& name) const
{
    // The column is looked up with exact case, while the name is compared ignoring case: "Toe"
    // with "leadtype" gives true, "toe" with "LeadType" gives false. An ungoverned column gives
    // false even for its own name.
    const auto it = mRead.constFind(column);
    return it != mRead.constEnd() && it->contains(name, Qt::CaseInsensitive);
}

} // namespace KVX4RuleTable

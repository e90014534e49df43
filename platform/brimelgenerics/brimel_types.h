#pragma once
// Numbers shared by the rule-set library: value types, operator codes and the open-bound sentinels.

namespace BrimelGenerics {

// Module name carried by the library's internal-check log lines.
constexpr const char* kBrimelModule = "brimel_generics";

// Value type of a term or a rule. Calls take and return plain ints holding these numbers;
// numbers outside the list are kept as they are (they show as an unknown type).
enum TermType : int {
    TermNone = 0,          // no value
    TermList = 1,          // choice(s) among options, entries separated by "|"
    TermInteger = 2,       // numbers, no unit
    TermLength = 3,        // lengths, stored in inches
    TermLengthMetric = 4,  // lengths, stored in inches
    TermString = 5,        // free text
    TermPercent = 6,       // numbers, a trailing "%" is ignored
    TermLengthInch = 7,    // lengths, stored in inches
    TermLengthOrPercent = 8, // rule columns only: a length or a percentage
    TermText = 9           // free text
};

// True for the value types whose text is parsed into numbers (2, 3, 4, 6, 7).
inline bool isNumericTermType(int type)
{
    return type == TermInteger || type == TermLength || type == TermLengthMetric || type == TermPercent
        || type == TermLengthInch;
}

// Operator of a term. The names are the operator texts a Term is constructed with ("EQ", "CC", ...).
enum OpCode : int {
    OpNone = 0,
    EQ = 1,     // "="
    LT = 2,     // "<"
    GT = 3,     // ">"
    GE = 4,     // ">="
    LE = 5,     // "<="
    NE = 6,     // "!="
    NA = 7,     // "N/A"
    VAL = 8,    // a plain value (list of accepted values)
    OO = 9,     // "()" open interval
    CO = 10,    // "[)"
    OC = 11,    // "(]"
    CC = 12,    // "[]" closed interval
    RANGE = 16  // ":" range without brackets
};

// Open interval bounds: "MININT" and "MAXINT" in value texts are kept as these numbers.
constexpr double MININT_BOUND = -2147483648.0;
constexpr double MAXINT_BOUND = 2147483647.0;
inline bool isMinIntBound(double value) { return value == MININT_BOUND; }
inline bool isMaxIntBound(double value) { return value == MAXINT_BOUND; }

} // namespace BrimelGenerics

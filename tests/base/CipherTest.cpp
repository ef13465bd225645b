/*
 * Tests three cipher classes through one shared Outcome snapshot. Per-class overloads read each
 * class's error number, message and internal code. Templated helpers build a fresh object, run one
 * operation and copy out the result. Each Variant record carries a class's check-field size and
 * whether the key is sealed inside, so the parameterised suites can predict cipher length and
 * error numbers. The suites cover round trips, refusal of damaged or foreign text, error numbers
 * and messages, state kept between operations on one object, arithmetic overflow, the shared
 * CriptarComum steps, and frozen golden vectors.
 */
#include "QtPrinters.h"

#include "base/Cls2001Criptar.h"
#include "base/CriptarComum.h"
#include "base/cls0000Criptar.h"
#include "base/cls2004Criptar.h"
#include "platform/system/RuntimeError.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// --- One face for the three variants ---------------------------------------------------

struct Outcome
{
    QString texto;
    QString cripta;
    bool valido = false;
    // Starts at -1 so that a snapshot never filled from an object differs from every error number
    // the tests expect, which run from 0 to 5.
    int erro = -1;
    QString mensagem;
    QString codigo;
    // Stays 0 for cls0000Criptar, so comparisons of the internal code always pass for that
    // variant.
    qint32 interno = 0;
};

qint16 errorOf(const Cls2001Criptar &c)
{
    return c.nErro();
}
qint16 errorOf(const cls2004Criptar &c)
{
    return c.NumErro();
}
qint16 errorOf(const cls0000Criptar &c)
{
    return c.NumErro();
}
QString messageOf(const Cls2001Criptar &c)
{
    return c.Erro();
}
QString messageOf(const cls2004Criptar &c)
{
    return c.MsgErro();
}
QString messageOf(const cls0000Criptar &c)
{
    return c.MsgErro();
}
qint32 internalOf(const Cls2001Criptar &c)
{
    return c.CodigoInterno();
}
qint32 internalOf(const cls2004Criptar &c)
{
    return c.CodigoInterno();
}
// cls0000Criptar is read without an internal code, so every snapshot of it reports 0.
qint32 internalOf(const cls0000Criptar &)
{
    return 0;
}

template<class C>
Outcome read(const C &c)
{
    // This is aggregate initialisation, so the order must follow Outcome's fields: texto, cripta,
    // valido, erro, mensagem, codigo, interno.
    return {c.Texto(), c.Cripta(), c.Valido(), errorOf(c), messageOf(c), c.CodigoSeguranca(), internalOf(c)};
}

template<class C>
Outcome encipher(const QString &text, const QString &key)
{
    // A new object for each call keeps state left by earlier operations out of these results; the
    // CipherState tests check that kept state on purpose.
    C c;
    c.DoEncrypta(text, key);
    return read(c);
}

template<class C>
Outcome decipher(const QString &text, const QString &key)
{
    C c;
    c.DoDescrypta(text, key);
    return read(c);
}

struct Variant
{
    const char *name;
    // Used by expectedLength: "Secret5" (7 bytes) under Cls2001Criptar gives 7 + 6 = 13 bytes,
    // which armour into 13 + 5 = 18 characters, the length of its golden cipher.
    int overhead; // check-field bytes around the text
    bool keyInside; // the key is sealed into the inner text
    Outcome (*encipher)(const QString &, const QString &);
    Outcome (*decipher)(const QString &, const QString &);
};

// The function pointers let one parameterised suite drive all three classes without templates in
// the test bodies.
const Variant v2001 {"Cls2001Criptar", 6, false, &encipher<Cls2001Criptar>, &decipher<Cls2001Criptar>};
const Variant v2004 {"cls2004Criptar", 18, false, &encipher<cls2004Criptar>, &decipher<cls2004Criptar>};
const Variant v0000 {"cls0000Criptar", 18, true, &encipher<cls0000Criptar>, &decipher<cls0000Criptar>};
const Variant allVariants[] = {v2001, v2004, v0000};

// Gives each parameterised test the class name as its suffix, so a failure shows which variant
// broke.
std::string variantName(const ::testing::TestParamInfo<Variant> &p)
{
    return p.param.name;
}

// The cipher text length for a plain text of n bytes: m + (m + 2) div 3.
qsizetype expectedLength(const Variant &v, qsizetype n, qsizetype keyLength)
{
    // m is the byte count before armouring; each group of three bytes gains a fourth character,
    // rounded up. For cls0000Criptar, "Secret5" with key "qj" gives m = 7 + 18 + 2 = 27 and a
    // length of 27 + 9 = 36.
    const qsizetype m = n + v.overhead + (v.keyInside ? keyLength : 0);
    return m + (m + 2) / 3;
}

bool onlyAlphabet(const QString &cipher)
{
    for (const QChar c : cipher) {
        // The alphabet runs from ';' (59) to 'z' (122), which is 64 characters, one for each
        // six-bit value.
        if (c.unicode() < 59 || c.unicode() > 122)
            return false;
    }
    return true;
}

// The rights text of a user is 1000 characters and its seal is computed over it.
QString longText()
{
    // Builds 1200 characters with non-ASCII letters. The last one is forced to 'Z' because the
    // repeated piece ends in a space, and trimming would otherwise shorten the text and break the
    // round-trip equality.
    QString text;
    while (text.size() < 1200)
        text += QString::fromUtf8("Direitos çãé€ ÿÇ 0123456789 ");
    return text.left(1199) + u'Z';
}

// --- Round trips -----------------------------------------------------------------------

struct RoundTripCase
{
    const char *name;
    QString text;
    QString key;
};

std::vector<RoundTripCase> roundTripCases()
{
    // The cases cover a single letter, code-page letters in both the text and the key, inner
    // spacing, an empty key, control and high characters, and a text longer than a thousand
    // characters.
    return {
        {"one_letter", QStringLiteral("a"), QStringLiteral("qj")},
        {"password", QStringLiteral("Secret5"), QStringLiteral("qj")},
        {"windows_1252_letters", QString::fromUtf8("çãé€ Ação Š‰"), QStringLiteral("}{")},
        {"key_with_cp1252_letters", QStringLiteral("texto"), QString::fromUtf8("chave ç€")},
        {"inner_spaces_and_symbols", QStringLiteral("a b  c ' ; z {}"), QStringLiteral("zxqv")},
        {"empty_key", QStringLiteral("no key at all"), QString()},
        {"control_and_high_bytes", QString::fromUtf8("\x01\x7f\xc2\x81\xc2\xa0\xc3\xbf"), QStringLiteral("k")},
        {"over_a_thousand_characters", longText(), QStringLiteral("USER01")},
    };
}

class CipherRoundTrip : public ::testing::TestWithParam<Variant>
{
};

// Each case must encipher with no error, produce the predicted length using only the alphabet,
// then decipher to the same text, security code and internal code.
TEST_P(CipherRoundTrip, EveryTextComesBackUnderTheSameKey)
{
    const Variant &v = GetParam();
    for (const RoundTripCase &c : roundTripCases()) {
        SCOPED_TRACE(c.name);
        const Outcome sealed = v.encipher(c.text, c.key);
        ASSERT_TRUE(sealed.valido) << sealed.mensagem.toStdString();
        EXPECT_EQ(sealed.erro, 0);
        EXPECT_EQ(sealed.mensagem, QString());
        // After enciphering, Texto and Cripta both hold the cipher text.
        EXPECT_EQ(sealed.cripta, sealed.texto);
        EXPECT_EQ(sealed.texto.size(), expectedLength(v, c.text.size(), c.key.size()));
        EXPECT_TRUE(onlyAlphabet(sealed.texto)) << sealed.texto.toStdString();

        const Outcome opened = v.decipher(sealed.texto, c.key);
        ASSERT_TRUE(opened.valido) << opened.mensagem.toStdString();
        EXPECT_EQ(opened.texto, c.text);
        // The security code is computed from the plain text, so deciphering recomputes the same
        // value that enciphering gave.
        EXPECT_EQ(opened.codigo, sealed.codigo);
        EXPECT_EQ(opened.interno, sealed.interno);
    }
}

TEST_P(CipherRoundTrip, SameTextAndKeyGiveTheSameCipherAndCode)
{
    const Variant &v = GetParam();
    const Outcome a = v.encipher(QStringLiteral("Secret5"), QStringLiteral("qj"));
    const Outcome b = v.encipher(QStringLiteral("Secret5"), QStringLiteral("qj"));
    EXPECT_EQ(a.texto, b.texto);
    EXPECT_EQ(a.codigo, b.codigo);
    // A one-letter change in either the key or the text must change the cipher.
    EXPECT_NE(v.encipher(QStringLiteral("Secret5"), QStringLiteral("qk")).texto, a.texto);
    EXPECT_NE(v.encipher(QStringLiteral("Secret6"), QStringLiteral("qj")).texto, a.texto);
}

// The key is trimmed and compared without case, in both directions, so "  QJ " and " qJ  " act
// like "qj".
TEST_P(CipherRoundTrip, KeyCaseAndSurroundingSpacesDoNotMatter)
{
    const Variant &v = GetParam();
    const Outcome plainKey = v.encipher(QStringLiteral("Secret5"), QStringLiteral("qj"));
    EXPECT_EQ(v.encipher(QStringLiteral("Secret5"), QStringLiteral("  QJ ")).texto, plainKey.texto);
    EXPECT_EQ(v.encipher(QStringLiteral("Secret5"), QStringLiteral("Qj")).texto, plainKey.texto);
    const Outcome opened = v.decipher(plainKey.texto, QStringLiteral(" qJ  "));
    EXPECT_TRUE(opened.valido);
    EXPECT_EQ(opened.texto, QStringLiteral("Secret5"));
}

// Only the text's surrounding spaces are dropped: lowercasing the text gives a different cipher.
TEST_P(CipherRoundTrip, TheTextIsTrimmedButKeepsItsCase)
{
    const Variant &v = GetParam();
    const Outcome padded = v.encipher(QStringLiteral("   MiXed Case  "), QStringLiteral("k"));
    EXPECT_EQ(padded.texto, v.encipher(QStringLiteral("MiXed Case"), QStringLiteral("k")).texto);
    EXPECT_EQ(v.decipher(padded.texto, QStringLiteral("k")).texto, QStringLiteral("MiXed Case"));
    EXPECT_NE(padded.texto, v.encipher(QStringLiteral("mixed case"), QStringLiteral("k")).texto);
}

TEST_P(CipherRoundTrip, WrongKeyIsRefused)
{
    const Variant &v = GetParam();
    // The list ends with "qj " on purpose: it trims to the right key and must open, which the
    // branch below allows for.
    for (const char *wrong : {"qk", "q", "jq", "", "qj "}) {
        SCOPED_TRACE(wrong);
        const Outcome sealed = v.encipher(QStringLiteral("Secret5"), QStringLiteral("qj"));
        const Outcome opened = v.decipher(sealed.texto, QString::fromLatin1(wrong));
        if (QString::fromLatin1(wrong).trimmed() == u"qj") {
            EXPECT_TRUE(opened.valido);
            continue;
        }
        EXPECT_FALSE(opened.valido);
        if (v.keyInside) {
            // With the key inside, a wrong key can fail either the check (2) or the test that the
            // text starts with the key (3).
            EXPECT_TRUE(opened.erro == 2 || opened.erro == 3) << opened.erro;
        } else {
            EXPECT_EQ(opened.erro, 2);
        }
    }
}

// Whether the character at this place of a cipher text carries the top bits of its group
// (the fourth of each group, the last of a short final group; counted on the reversed text).
bool carriesTopBits(qsizetype at, qsizetype length)
{
    // r counts from the end. m recovers the byte count from the length, and fullGroups is the
    // number of complete groups of four characters. For length 18: m = 13 and there are 4 full
    // groups, so the characters at 14, 10, 6 and 2 carry top bits, and character 0 carries them
    // for the short final group.
    const qsizetype r = length - 1 - at;
    const qsizetype m = length - (length - 1) / 4 - 1;
    const qsizetype fullGroups = m / 3;
    return r < 4 * fullGroups ? r % 4 == 3 : r == length - 1;
}

TEST_P(CipherRoundTrip, DamagedCipherTextIsRefused)
{
    // Each damage changes exactly one bit of one deciphered byte: bit 0 of a data
    // character, or the first top-bit pair of a top-bit character.
    const Variant &v = GetParam();
    // Seven, eight and nine bytes make each variant's byte count land on every remainder modulo
    // three, so the final group is full, one byte short, or two bytes short across the loop.
    for (const QString &text : {QStringLiteral("Secret5"), QStringLiteral("Secret54"), QStringLiteral("Secret543")}) {
        const QString cipher = v.encipher(text, QStringLiteral("qj")).texto;
        for (qsizetype at = 0; at < cipher.size(); ++at) {
            QString damaged = cipher;
            // The distance from ';' is 0..63. XOR with 1 or 16 keeps it in that range, so the
            // damaged text stays in the alphabet and must be refused by the check, not as error 5.
            const int distance = damaged.at(at).unicode() - 59;
            damaged[at] = QChar(char16_t(59 + (distance ^ (carriesTopBits(at, cipher.size()) ? 16 : 1))));
            const Outcome opened = v.decipher(damaged, QStringLiteral("qj"));
            EXPECT_FALSE(opened.valido) << text.toStdString() << " character " << at;
            EXPECT_TRUE(opened.erro == 2 || (v.keyInside && opened.erro == 3))
                << text.toStdString() << " character " << at << ": " << opened.erro;
        }
    }
}

TEST_P(CipherRoundTrip, CharacterAboveTheAlphabetIsLeftToTheCheck)
{
    const Variant &v = GetParam();
    // Adding 64 leaves the low six bits unchanged. The expected error 2 shows the character passes
    // the alphabet test and is caught by the check field.
    const QString cipher = v.encipher(QStringLiteral("Secret5"), QStringLiteral("qj")).texto;
    // "{" is 64 above ";": its low six bits alone would decode like ";".
    for (const qsizetype at : {qsizetype(0), qsizetype(2), cipher.size() - 1}) {
        QString damaged = cipher;
        damaged[at] = QChar(char16_t(damaged.at(at).unicode() + 64));
        const Outcome opened = v.decipher(damaged, QStringLiteral("qj"));
        EXPECT_FALSE(opened.valido) << at;
        EXPECT_EQ(opened.erro, 2) << at;
    }
    // A lone "{" must be refused, whereas a lone "Q" deciphers to the empty text in CipherErrors.
    EXPECT_EQ(v.decipher(QStringLiteral("{"), QStringLiteral("qj")).valido, false);
}

TEST_P(CipherRoundTrip, CharactersOutsideTheCodePageBecomeQuestionMarks)
{
    const Variant &v = GetParam();
    const Outcome sealed = v.encipher(QString::fromUtf8("ł中😀x"), QStringLiteral("k"));
    ASSERT_TRUE(sealed.valido);
    EXPECT_EQ(sealed.texto, v.encipher(QStringLiteral("???x"), QStringLiteral("k")).texto);
    EXPECT_EQ(v.decipher(sealed.texto, QStringLiteral("k")).texto, QStringLiteral("???x"));
}

// Runs every CipherRoundTrip test once per variant.
INSTANTIATE_TEST_SUITE_P(Variants, CipherRoundTrip, ::testing::ValuesIn(allVariants), variantName);

// --- Refusal across variants -----------------------------------------------------------

TEST(CipherVariants, ACipherTextOfOneVariantIsRefusedByTheOthers)
{
    // The texts include one that starts with the key "qj", a short digit string and the long text.
    // The keys include an empty one.
    const QStringList texts = {QStringLiteral("Secret5"), QStringLiteral("qjSecret"), QStringLiteral("12"),
                               QString::fromUtf8("çãé€ twenty-odd characters"), longText()};
    const QStringList keys = {QStringLiteral("qj"), QStringLiteral("}{"), QString()};
    for (const Variant &from : allVariants) {
        for (const Variant &to : allVariants) {
            // Variant has no equality operator, so the pairs are told apart by name.
            if (std::string(from.name) == to.name)
                continue;
            for (const QString &key : keys) {
                for (const QString &text : texts) {
                    // Every ordered pair of different variants, under every key and text, must be
                    // refused.
                    const Outcome opened = to.decipher(from.encipher(text, key).texto, key);
                    EXPECT_FALSE(opened.valido) << from.name << " -> " << to.name << " key \"" << key.toStdString()
                                                << "\" text \"" << text.left(20).toStdString() << '"';
                }
            }
        }
    }
}

// --- Errors ----------------------------------------------------------------------------

struct ErrorTexts
{
    Variant variant;
    // The index is the error number. Entry 0 is empty because success carries no message.
    std::array<const char *, 6> texts; // by number 0..5
};

class CipherErrors : public ::testing::TestWithParam<ErrorTexts>
{
protected:
    QString text(int number) const { return QString::fromUtf8(GetParam().texts[size_t(number)]); }
    const Variant &v() const { return GetParam().variant; }
};

TEST_P(CipherErrors, ANewObjectIsNotValid)
{
    // Read through the same helpers the other cases use, without any operation.
    Outcome fresh;
    // Variant holds only function pointers, so the fresh object's class is chosen by name.
    if (std::string(v().name) == "Cls2001Criptar") {
        fresh = read(Cls2001Criptar());
    } else if (std::string(v().name) == "cls2004Criptar") {
        fresh = read(cls2004Criptar());
    } else {
        fresh = read(cls0000Criptar());
    }
    EXPECT_FALSE(fresh.valido);
    // A new object reports error 3 with that number's message, and the code SecurityCode(0) gives.
    EXPECT_EQ(fresh.erro, 3);
    EXPECT_EQ(fresh.mensagem, text(3));
    EXPECT_EQ(fresh.texto, QString());
    EXPECT_EQ(fresh.codigo, QStringLiteral("000-000000"));
}

TEST_P(CipherErrors, EmptyTextIsErrorOneBothWays)
{
    // A text of spaces trims to empty and is treated like the null text.
    for (const QString &empty : {QString(), QStringLiteral("    ")}) {
        const Outcome sealed = v().encipher(empty, QStringLiteral("qj"));
        EXPECT_FALSE(sealed.valido);
        EXPECT_EQ(sealed.erro, 1);
        EXPECT_EQ(sealed.mensagem, text(1));
        EXPECT_EQ(sealed.texto, QString());
    }
    // Deciphering an empty text also reports error 1, with the same "empty text to encrypt"
    // message.
    const Outcome opened = v().decipher(QString(), QStringLiteral("qj"));
    EXPECT_EQ(opened.erro, 1);
    EXPECT_EQ(opened.mensagem, text(1));
    EXPECT_EQ(opened.texto, QString());
}

TEST_P(CipherErrors, CharacterBelowTheAlphabetIsErrorFive)
{
    const QString cipher = v().encipher(QStringLiteral("Secret5"), QStringLiteral("qj")).texto;
    // The space and ':' (58) both lie below ';'. The last entry swaps the fourth character for ':'
    // inside an otherwise valid cipher.
    const QStringList bad = {cipher + u' ', u' ' + cipher, QStringLiteral("    "),
                             cipher.left(3) + u':' + cipher.mid(4)};
    for (const QString &b : bad) {
        const Outcome opened = v().decipher(b, QStringLiteral("qj"));
        EXPECT_FALSE(opened.valido);
        EXPECT_EQ(opened.erro, 5) << b.toStdString();
        EXPECT_EQ(opened.mensagem, text(5));
        EXPECT_EQ(opened.texto, QString());
    }
}

TEST_P(CipherErrors, ShortInnerTextIsErrorFour)
{
    // Four characters hold three bytes: shorter than any check field.
    const Outcome opened = v().decipher(QStringLiteral("abcd"), QStringLiteral("qj"));
    EXPECT_FALSE(opened.valido);
    EXPECT_EQ(opened.erro, 4);
    EXPECT_EQ(opened.mensagem, text(4));
}

TEST_P(CipherErrors, RefusedCheckIsErrorTwoWithAZeroCode)
{
    // Without the key inside, a wrong key can only be told by the check.
    const QString cipher = v().encipher(QStringLiteral("Secret5"), QStringLiteral("qj")).texto;
    const Outcome opened = v().decipher(cipher, v().keyInside ? QStringLiteral("qj") : QStringLiteral("other"));
    if (v().keyInside) {
        // cls0000: a wrong key shows as a text that does not begin with the key.
        const Outcome wrong = v().decipher(cipher, QStringLiteral("zz"));
        EXPECT_EQ(wrong.erro, 3);
        EXPECT_EQ(wrong.mensagem, text(3));
        EXPECT_EQ(wrong.texto, QString());
        EXPECT_EQ(wrong.codigo, QStringLiteral("000-000000"));
        return;
    }
    // A refused check clears the internal code to 0 and the security code to all zeros.
    EXPECT_FALSE(opened.valido);
    EXPECT_EQ(opened.erro, 2);
    EXPECT_EQ(opened.mensagem, text(2));
    EXPECT_EQ(opened.interno, 0);
    EXPECT_EQ(opened.codigo, QStringLiteral("000-000000"));
}

TEST_P(CipherErrors, OneCharacterCipherTextIsTheEmptyText)
{
    // One character holds no whole byte, so the result is a valid empty text rather than error 4.
    const Outcome opened = v().decipher(QStringLiteral("Q"), QStringLiteral("qj"));
    EXPECT_TRUE(opened.valido);
    EXPECT_EQ(opened.erro, 0);
    EXPECT_EQ(opened.mensagem, QString());
    EXPECT_EQ(opened.texto, QString());
}

// Cls2001Criptar has its own messages; cls2004Criptar and cls0000Criptar share theirs.
INSTANTIATE_TEST_SUITE_P(
    Variants, CipherErrors,
    ::testing::Values(ErrorTexts {v2001,
                                  {"", "Texto a encriptar vazio", "[Inválido]", "Vazio", "Texto de encriptação curto",
                                   "Encriptação inválida"}},
                      ErrorTexts {v2004,
                                  {"", "Texto a encriptar vazio", "Código de Segurãnça inválido",
                                   "Inicialização(vazio)", "Texto de encriptação curto", "Encriptação inválida"}},
                      ErrorTexts {v0000,
                                  {"", "Texto a encriptar vazio", "Código de Segurãnça inválido",
                                   "Inicialização(vazio)", "Texto de encriptação curto", "Encriptação inválida"}}),
    [](const auto &p) { return std::string(p.param.variant.name); });

// --- What one object keeps between operations -------------------------------------------

TEST(CipherState, AnEmptyTextKeepsThePreviousCheckValue)
{
    // An empty text is refused before any check value is computed, so the previous security and
    // internal codes remain on the object.
    cls2004Criptar c;
    c.DoEncrypta(QStringLiteral("listagem"), QStringLiteral("k"));
    const QString code = c.CodigoSeguranca();
    const qint32 internal = c.CodigoInterno();
    c.DoEncrypta(QStringLiteral("   "), QStringLiteral("k"));
    EXPECT_FALSE(c.Valido());
    EXPECT_EQ(c.Texto(), QString());
    EXPECT_EQ(c.CodigoSeguranca(), code);
    EXPECT_EQ(c.CodigoInterno(), internal);

    Cls2001Criptar d;
    d.DoEncrypta(QStringLiteral("senha"), QStringLiteral("k"));
    const QString code2001 = d.CodigoSeguranca();
    // Cls2001Criptar reports its empty-text message on deciphering too, and it also keeps the
    // earlier security code.
    d.DoDescrypta(QString(), QStringLiteral("k"));
    EXPECT_EQ(d.Erro(), QStringLiteral("Texto a encriptar vazio"));
    EXPECT_EQ(d.CodigoSeguranca(), code2001);
}

TEST(CipherState, EveryOperationReplacesTheWholeOutcome)
{
    cls2004Criptar c;
    c.DoEncrypta(QStringLiteral("listagem"), QStringLiteral("k"));
    const QString cipher = c.Texto();
    // A refused decipher clears Texto and the internal code. The next success, with the key in
    // another case, clears the message.
    c.DoDescrypta(cipher, QStringLiteral("wrong"));
    EXPECT_FALSE(c.Valido());
    EXPECT_EQ(c.Texto(), QString());
    EXPECT_EQ(c.CodigoInterno(), 0);
    c.DoDescrypta(cipher, QStringLiteral("K"));
    EXPECT_TRUE(c.Valido());
    EXPECT_EQ(c.Texto(), QStringLiteral("listagem"));
    EXPECT_EQ(c.MsgErro(), QString());
}

TEST(CipherState, Cls2001KeepsTheFrontOfARefusedText)
{
    // 7 bytes plus a 6-byte check field make 13 deciphered bytes. Under the wrong key the front 7
    // remain in Texto, scrambled.
    Cls2001Criptar c;
    c.DoEncrypta(QStringLiteral("Secret5"), QStringLiteral("qj"));
    c.DoDescrypta(c.Cripta(), QStringLiteral("other"));
    EXPECT_EQ(c.nErro(), 2);
    EXPECT_EQ(c.Texto().size(), 7); // the characters in front of the check field
    EXPECT_NE(c.Texto(), QStringLiteral("Secret5"));
}

TEST(CipherState, TheSecurityCodeDependsOnTheTextAloneNotTheKey)
{
    // The long text needs a check value above six digits; the same text under two keys must give
    // one code and two ciphers.
    const QString text = longText();
    Cls2001Criptar a;
    a.DoEncrypta(text, QStringLiteral("USER01"));
    Cls2001Criptar b;
    b.DoEncrypta(text, QStringLiteral("other key"));
    EXPECT_EQ(a.CodigoSeguranca(), b.CodigoSeguranca());
    EXPECT_NE(a.Cripta(), b.Cripta());

    cls2004Criptar c;
    c.DoEncrypta(QStringLiteral("listagem"), QStringLiteral("a"));
    cls2004Criptar d;
    d.DoEncrypta(QStringLiteral("listagem"), QStringLiteral("b"));
    EXPECT_EQ(c.CodigoSeguranca(), d.CodigoSeguranca());
}

TEST(CipherState, Cls2001TextWithACheckValueOfMoreThanSixDigits)
{
    // The check field then holds only the first six digits.
    Cls2001Criptar c;
    // The long text gives an internal code above 999999, more than the six-digit field can carry.
    c.DoEncrypta(longText(), QStringLiteral("USER01"));
    ASSERT_TRUE(c.Valido());
    EXPECT_GT(c.CodigoInterno(), 999999);
    const QString code = c.CodigoSeguranca();
    const qint32 internal = c.CodigoInterno();
    Cls2001Criptar d;
    // Deciphering with the key in lower case still opens, and the internal code is recomputed from
    // the whole text.
    d.DoDescrypta(c.Cripta(), QStringLiteral("user01"));
    ASSERT_TRUE(d.Valido()) << d.Erro().toStdString();
    EXPECT_EQ(d.Texto(), longText());
    // The full value of the text, not the six digits the field carried.
    EXPECT_EQ(d.CodigoInterno(), internal);
    EXPECT_EQ(d.CodigoSeguranca(), code);
}

TEST(CipherState, SegurancaIsALetteredCodigoSeguranca)
{
    cls0000Criptar c;
    c.DoEncrypta(QStringLiteral("texto"), QStringLiteral("chave"));
    const QString code = c.CodigoSeguranca();
    const QString lettered = c.Seguranca();
    // The expected form is ten characters with a dash at index 3. Indices 0, 2, 5 and 8 are
    // capital letters, and the rest copy the digits, with 'X' for '0'. The golden LetteredCode
    // case shows the same: "102-030405" becomes "PXY-XEX4A5".
    ASSERT_EQ(lettered.size(), 10);
    EXPECT_EQ(lettered.at(3), u'-');
    EXPECT_FALSE(lettered.contains(u'0'));
    for (const int at : {0, 2, 5, 8})
        EXPECT_TRUE(lettered.at(at).isUpper()) << at;
    for (const int at : {1, 4, 6, 7, 9}) {
        const QChar expected = code.at(at) == u'0' ? QChar(u'X') : code.at(at);
        EXPECT_EQ(lettered.at(at), expected) << at;
    }
}

// --- Arithmetic limits -----------------------------------------------------------------

TEST(CipherLimits, AKeyWhoseWeightedSumOverflowsRaisesOverflow)
{
    // Position 129 times "ÿ" (255) leaves 16 bits; Cls2001Criptar has no step sizes.
    const QString key(129, QChar(0xFF));
    // 128 × 255 = 32640 still fits in 16 bits, while 129 × 255 = 32895 does not. The 128-character
    // key below must therefore succeed.
    cls2004Criptar c;
    c.DoEncrypta(QStringLiteral("ok"), QStringLiteral("k"));
    ASSERT_TRUE(c.Valido());
    // The throw leaves the object invalid with an empty text, even though the previous operation
    // succeeded.
    EXPECT_THROW(c.DoEncrypta(QStringLiteral("texto"), key), RuntimeError);
    EXPECT_FALSE(c.Valido());
    EXPECT_EQ(c.Texto(), QString());
    cls0000Criptar d;
    // cls0000Criptar raises the same overflow when deciphering, because the key is weighed before
    // the cipher text is read.
    EXPECT_THROW(d.DoDescrypta(QStringLiteral("abcdefgh"), key), RuntimeError);
    EXPECT_FALSE(d.Valido());

    Cls2001Criptar e;
    // Cls2001Criptar accepts the same 129-character key.
    e.DoEncrypta(QStringLiteral("texto"), key);
    EXPECT_TRUE(e.Valido());
    EXPECT_EQ(encipher<cls2004Criptar>(QStringLiteral("x"), QString(128, QChar(0xFF))).valido, true);
}

TEST(CipherLimits, ACls2001CheckSumBeyondThirtyTwoBitsRaisesOverflow)
{
    // 255 * n (n + 1) / 2 passes 2^31 - 1 at n = 4104.
    Cls2001Criptar c;
    // For n = 4103 the sum is 2146935780, below 2147483647. For n = 4104 it is 2147982300, which
    // overflows.
    EXPECT_NO_THROW(c.DoEncrypta(QString(4103, QChar(0xFF)), QStringLiteral("k")));
    EXPECT_TRUE(c.Valido());
    EXPECT_THROW(c.DoEncrypta(QString(4104, QChar(0xFF)), QStringLiteral("k")), RuntimeError);
    EXPECT_FALSE(c.Valido());
    // After the throw the object reads "Vazio", the same message a new Cls2001Criptar object
    // reports.
    EXPECT_EQ(c.Erro(), QStringLiteral("Vazio"));
}

// --- Shared steps ----------------------------------------------------------------------

TEST(CipherSteps, ArmourUndoesForEveryByteAndLength)
{
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all.append(char(i));
    for (qsizetype n = 0; n <= 13; ++n) {
        // The window starts lower as n grows (at 159 for n = 13), so high and mid bytes and
        // lengths 0 to 13 all pass through armour and unarmour.
        const QByteArray bytes = all.mid(250 - n * 7, n);
        const QString armoured = CriptarComum::Armour(bytes);
        EXPECT_EQ(armoured.size(), n + (n + 2) / 3);
        EXPECT_TRUE(onlyAlphabet(armoured));
        QByteArray back;
        ASSERT_EQ(CriptarComum::Unarmour(armoured, &back), CriptarComum::Unarmoured::Ok);
        EXPECT_EQ(back, bytes) << n;
    }
    // Armours all 256 byte values in one block, so every value appears inside full groups.
    const QString armoured = CriptarComum::Armour(all);
    QByteArray back;
    ASSERT_EQ(CriptarComum::Unarmour(armoured, &back), CriptarComum::Unarmoured::Ok);
    EXPECT_EQ(back, all);
}

TEST(CipherSteps, TheCodePageRoundTripsEveryByte)
{
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all.append(char(i));
    // Each byte maps to exactly one character and back. The last check pins three Windows-1252
    // letters to their bytes.
    const QString text = CriptarComum::FromAnsi(all);
    EXPECT_EQ(text.size(), 256);
    EXPECT_EQ(CriptarComum::ToAnsi(text), all);
    EXPECT_EQ(CriptarComum::ToAnsi(QString::fromUtf8("€çŸ")), QByteArray("\x80\xe7\x9f"));
}

TEST(CipherSteps, MaskNeverLeavesAByteAndUndoesItself)
{
    // XOR with a byte is its own inverse only if the mask fits; an out-of-range mask
    // would show as a changed byte after the second pass.
    for (const char *key : {"", "qj", "}{", "zxqv", "USER01"}) {
        // 4000 bytes draw far more mask values than a short text, so a mask drawn outside a byte
        // would show after the second pass.
        QByteArray bytes(4000, '\0');
        for (qsizetype i = 0; i < bytes.size(); ++i)
            bytes[i] = char(i);
        QByteArray masked = bytes;
        CriptarComum::CipherRandom r1 = CriptarComum::SeedFromKey(QByteArray(key));
        CriptarComum::Mask(r1, masked);
        CriptarComum::CipherRandom r2 = CriptarComum::SeedFromKey(QByteArray(key));
        CriptarComum::Mask(r2, masked);
        EXPECT_EQ(masked, bytes) << key;
    }
}

TEST(CipherSteps, ThePermutationIsItsOwnInverse)
{
    // Steps 1 to 5 over lengths 0 to 12 include the empty array and lengths shorter than the step.
    for (int step = 1; step <= 5; ++step) {
        for (qsizetype n = 0; n <= 12; ++n) {
            const QByteArray bytes = QByteArray("abcdefghijklmnop").left(n);
            QByteArray p = bytes;
            CriptarComum::Permute(p, step);
            CriptarComum::Permute(p, step);
            EXPECT_EQ(p, bytes) << step << ' ' << n;
        }
    }
    QByteArray p("abcdefg");
    CriptarComum::Permute(p, 2);
    // With step 2 on "abcdefg", indices 0 and 6 swap, then 2 and 4, while 1, 3 and 5 stay.
    // Applying it twice restores the input.
    EXPECT_EQ(p, QByteArray("gbedcfa"));
}

// --- Golden vectors --------------------------------------------------------------------
//
// Stored passwords, seals and settings can only be read back with exactly these values.
// If one of these fails, the change has broken every enciphered text already stored: undo
// it, never update the vector.

TEST(CipherGolden, Generator)
{
    CriptarComum::CipherRandom r;
    // The exact float comparisons need bit-identical results, so any change to the generator's
    // arithmetic or precision fails here.
    EXPECT_EQ(r.SeededDraw(-1.0f), 0.570707798f);
    EXPECT_EQ(r.Draw(), 0.683535039f);
    r.Reseed(0.5f);
    EXPECT_EQ(r.Draw(), 0.101200581f);
    CriptarComum::CipherRandom k = CriptarComum::SeedFromKey(QByteArray("qj"));
    EXPECT_EQ(k.Draw(), 0.749955416f);
}

TEST(CipherGolden, SecurityCode)
{
    // Zero gives the all-zero code that failed operations report. The other cases cover 1, a large
    // value, the maximum and a negative value.
    EXPECT_EQ(CriptarComum::SecurityCode(0), QStringLiteral("000-000000"));
    EXPECT_EQ(CriptarComum::SecurityCode(1), QStringLiteral("654-435761"));
    EXPECT_EQ(CriptarComum::SecurityCode(123456789), QStringLiteral("146-089093"));
    EXPECT_EQ(CriptarComum::SecurityCode(std::numeric_limits<qint32>::max()), QStringLiteral("788-015183"));
    EXPECT_EQ(CriptarComum::SecurityCode(-1), QStringLiteral("640-531535"));
    EXPECT_EQ(CriptarComum::LetteredCode(QStringLiteral("102-030405")), QStringLiteral("PXY-XEX4A5"));
}

struct GoldenCase
{
    const char *name;
    Variant variant;
    // The plain text and key are UTF-8. The cipher and code are read as Latin-1 because they hold
    // only ASCII characters.
    const char *plain; // UTF-8
    const char *key;
    const char *cipher;
    const char *code;
};

class CipherGoldenVectors : public ::testing::TestWithParam<GoldenCase>
{
};

TEST_P(CipherGoldenVectors, EnciphersAndDeciphersExactly)
{
    const GoldenCase &g = GetParam();
    const QString plain = QString::fromUtf8(g.plain);
    const Outcome sealed = g.variant.encipher(plain, QString::fromUtf8(g.key));
    // The cipher must match character for character, and deciphering the stored string must give
    // back the plain text and the same code.
    EXPECT_EQ(sealed.texto, QString::fromLatin1(g.cipher));
    EXPECT_EQ(sealed.codigo, QString::fromLatin1(g.code));
    const Outcome opened = g.variant.decipher(QString::fromLatin1(g.cipher), QString::fromUtf8(g.key));
    EXPECT_TRUE(opened.valido);
    EXPECT_EQ(opened.texto, plain);
    EXPECT_EQ(opened.codigo, QString::fromLatin1(g.code));
}

// Each stored cipher length follows expectedLength; for example, "mail.Pass 1" under
// cls2004Criptar gives 11 + 18 = 29 bytes and 39 characters.
INSTANTIATE_TEST_SUITE_P(
    Frozen, CipherGoldenVectors,
    ::testing::Values(
        GoldenCase {"Cls2001_password", v2001, "Secret5", "qj", ";G;N_tKi;V?wTlOgSs", "295-087762"},
        GoldenCase {"Cls2001_accented", v2001, "çãé€", "USER01", "[fDphm_@Q[XAwB", "403-499240"},
        GoldenCase {"Cls2001_level", v2001, "9", "zxqv", "Kn_\\=<Q^bH", "978-983017"},
        GoldenCase {"cls2004_mail_password", v2004, "mail.Pass 1", "}{", "KraKg;;PNHVmp]v;CJo??@yPwhmPlmG<<qW_@`]",
                    "349-635967"},
        GoldenCase {"cls2004_accented", v2004, "çãé€", "Listagem", "[h<[[n;cQUtkuWio@QLSwTKywrPKaa", "868-356031"},
        GoldenCase {"cls0000_password", v0000, "Secret5", "qj", "KtD_Lt>oLQSG;jGA?osu<lnyLvQZPvDkKfHs", "360-961041"},
        GoldenCase {"cls0000_accented", v0000, "çãé€", "qj", "LkFoLQS@PiQU_rlwf@iFLvSWPvDkKcHs", "065-672457"}),
    [](const auto &p) { return std::string(p.param.name); });

} // namespace

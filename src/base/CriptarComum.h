#pragma once

// The steps shared by the three text ciphers (Cls2001Criptar, cls2004Criptar,
// cls0000Criptar): the pseudo-random generator and its seeding from the key, the byte
// mask, the swap permutation, the printable armour, the check sums and the security code.
//
// EVERY CONSTANT AND RULE IN THIS FILE IS PART OF A STORED FORMAT. Users' passwords,
// levels and row seals, the connection-string password, the e-mail password setting and
// the protected listing fields are kept enciphered; they can only be read back with
// exactly these values. The golden vectors in tests/base/CipherTest.cpp freeze them:
// a change that breaks one of them orphans every stored password.
//
// Nothing here keeps state between calls; each operation builds its own generator, so
// the ciphers may be used from any thread (one object by one caller at a time).

#include <QByteArray>
#include <QString>

#include <array>

namespace CriptarComum {

// The pseudo-random generator of the cipher, with the three operations the seeding and
// the mask need.
//
// State: one 32-bit word. Next state: x' = 1664525 * x + 1013904223 (mod 2^32), the
// linear congruential generator of Numerical Recipes (full period 2^32). A draw is the top
// 24 bits of the new state divided by 2^24, so it lies in [0, 1) and is exact in single
// precision. Seeds are made from the bit pattern of a single-precision value passed
// through the 32-bit finaliser of MurmurHash3 (so that nearby values give unrelated
// sequences); a reseed XORs the bits with 0x9E3779B9 first, so that reseeding with the
// value just drawn does not replay the sequence it came from.
class CipherRandom
{
public:
    static constexpr quint32 Multiplier = 1664525u;
    static constexpr quint32 Increment = 1013904223u;
    static constexpr quint32 ReseedSalt = 0x9E3779B9u;

    // The next number of the sequence, in [0, 1).
    float Draw();
    // Restarts the sequence from a seed made from v (callers pass negative values) and
    // returns its first number.
    float SeededDraw(float v);
    // Restarts the sequence from a seed made from v, drawing nothing.
    void Reseed(float v);

private:
    static quint32 Mix(quint32 h);
    quint32 m_state = 0;
};

// The 64-character armour alphabet: codes 59 (";") to 122 ("z"). It holds no space and
// no apostrophe, so cipher texts survive trimming and SQL literals.
constexpr int AlphabetFirst = 59;

// The byte mask: a count c = floor(Draw * MaskRange), then c increments of
// floor(Draw * MaskRange) added to MaskBase, then floor(d + Draw * MaskSpread).
// The largest mask is 15 * 15 + 30 = 255, so it always fits a byte.
constexpr int MaskRange = 16;
constexpr int MaskBase = 0;
constexpr int MaskSpread = 31;

// The single permutation step of Cls2001Criptar.
constexpr int FixedStep = 2;

// The check weights of cls2004Criptar and cls0000Criptar: the weight of the character at
// position p (from 1) is Weights[(p - 1) mod 5]. The two variants use different cycles
// so that a text sealed by one is refused by the other (their inner texts are otherwise
// alike). A thousand-character text sums to at most 255 * 7 * 1000, far inside 32 bits.
constexpr std::array<int, 5> Weights2004 = {1, 3, 7, 5, 2};
constexpr std::array<int, 5> Weights0000 = {2, 7, 1, 5, 3};

// Characters <-> Windows-1252 byte codes. A character outside the code page becomes "?"
// (code 63), one per code point, as the Windows ANSI conversion does; every byte decodes
// to one character (the five unassigned bytes to the C1 controls of the same number), so
// bytes -> text -> bytes is exact.
QByteArray ToAnsi(const QString &text);
QString FromAnsi(const QByteArray &bytes);
// True when every character of `text` has a Windows-1252 code, so that ToAnsi keeps it:
// two texts that differ only outside the code page would encipher alike.
bool IsAnsi(const QString &text);

// The text without leading and trailing spaces (code 32 only; other blanks stay).
QString TrimSpaces(const QString &text);

// The key as the cipher uses it: trimmed of spaces and in lower case.
QString NormaliseKey(const QString &key);

// Seeds a fresh generator from the key bytes (seeding steps: r0 = SeededDraw(-1),
// Reseed(r0); then per key character r = Draw, s = SeededDraw(-(r * code)), Reseed(s)).
// When keySum is given, also returns the sum of position * code (positions from 1).
// Throws RuntimeError::overflow() when one such product exceeds 32767 or the sum leaves
// 32 bits (keys of more than 128 characters).
CipherRandom SeedFromKey(const QByteArray &key, qint32 *keySum = nullptr);

struct StepSizes
{
    int first;
    int second;
};
// The two permutation steps derived from the key sum: 1 + sum mod 3 and 2 + sum mod 4.
StepSizes StepsFromSum(qint32 sum);

// One swap pass with the given step (its own inverse).
void Permute(QByteArray &bytes, int step);

// XORs every byte with the next mask of the generator (its own inverse given the same
// generator state).
void Mask(CipherRandom &random, QByteArray &bytes);

// Armours the bytes (three bytes -> four characters, the fourth carrying the top bits)
// and reverses the result. The length is m + ceil(m / 3).
QString Armour(const QByteArray &bytes);

// Reverses and un-armours a cipher text. Below: a character lies below the alphabet
// (error 5), bytes is empty. Above: a character lies above it; it is decoded from its
// distance to the first code like the others, and the caller's check must refuse the
// text (its low six bits alone could otherwise decode like a valid character).
enum class Unarmoured { Ok, Below, Above };
Unarmoured Unarmour(const QString &cipher, QByteArray *bytes);

// The check sum of Cls2001Criptar: sum of position * code (positions from 1).
// Throws RuntimeError::overflow() beyond the signed 32-bit range (texts of about 4000
// characters of high codes).
qint32 CheckGrowing(const QByteArray &bytes);
// The check sum of the other two: sum of weight * code over a cycle of weights.
// Throws RuntimeError::overflow() beyond the signed 32-bit range.
qint32 CheckCycle(const QByteArray &bytes, const std::array<int, 5> &weights);

// The nine-digit check field of cls2004Criptar and cls0000Criptar: the value with leading
// zeros, or its first nine digits when it has more.
QByteArray NineDigitField(qint32 value);
// The number a nine-digit field holds; false when it is not nine decimal digits.
bool ReadNineDigitField(const QByteArray &field, qint32 *value);

// The security code of a check value: h = value * 2654435761 (mod 2^32, the value taken
// as unsigned), n = h mod 10^9, written as three digits, "-", six digits ("ddd-dddddd").
// Defined for every 32-bit value; zero gives "000-000000".
QString SecurityCode(qint32 value);

// The lettered form of a security code (cls0000Criptar.Seguranca): the digits at
// positions 1, 3, 6 and 9 (from 1; the hyphen is position 4) each become the capital
// letter "A" + (10 * digit + partner digit) mod 26, the partners being the digits at
// positions 10, 8, 5 and 2 of the code; then every remaining "0" becomes "X".
QString LetteredCode(const QString &code);

// --- The nine-digit variants (cls2004Criptar, cls0000Criptar) ---------------------------
//
// Inner text: field, [key,] text, field; permuted with the two key steps, masked,
// armoured. With keyInside (cls0000Criptar) the key is sealed in front of the text and
// the check sum covers both.

struct NineOutcome
{
    qint16 error = 0; // 0, or 2 to 5 as the two classes number them
    QString text; // cipher text or plain text; empty on failure
    qint32 check = 0; // check value; 0 on failure
    StepSizes steps {0, 0}; // the permutation steps of the key
};

// Enciphers a non-empty, already trimmed text under a normalised key. Throws
// RuntimeError::overflow() as SeedFromKey and CheckCycle do.
NineOutcome SealNine(const QString &plain, const QString &key, const std::array<int, 5> &weights, bool keyInside);
// Deciphers a non-empty cipher text under a normalised key. Throws as SealNine.
NineOutcome OpenNine(const QString &cipher, const QString &key, const std::array<int, 5> &weights, bool keyInside);

// The error texts of cls2004Criptar and cls0000Criptar by number ("" for 0 and unknown).
QString NineMessage(qint16 error);

// The state and the two operations shared by cls2004Criptar and cls0000Criptar, which differ
// only in their check weights and in whether the key travels inside the text. Failure is
// reported through NumErro, MsgErro and Valido; a key of more than 128 characters or a text
// whose check sum leaves 32 bits throws RuntimeError::overflow() and leaves the object as
// new (NumErro 3).
class NineDigitCipher
{
public:
    // "ddd-dddddd", computed from the check value of the last text.
    QString CodigoSeguranca() const;
    // The working text: the cipher text after DoEncrypta, the plain text after DoDescrypta,
    // empty after a failure.
    QString Texto() const { return m_texto; }
    QString Cripta() const { return m_texto; }
    // The text of the current error number ("" for 0).
    QString MsgErro() const;
    qint16 NumErro() const { return m_numErro; }
    bool Valido() const { return m_numErro == 0; }

    // Enciphers the text without its leading and trailing spaces under the key (trimmed,
    // lower case). An empty text gives error 1, an empty Texto and keeps the check value.
    void DoEncrypta(const QString &texto, const QString &chave);
    // Deciphers the text as given (not trimmed) under the key (trimmed, lower case).
    void DoDescrypta(const QString &texto, const QString &chave);

protected:
    NineDigitCipher(const std::array<int, 5> &weights, bool keyInside)
        : m_weights(weights)
        , m_keyInside(keyInside)
    {
    }
    qint32 m_check = 0;

private:
    void asNew();

    const std::array<int, 5> m_weights;
    const bool m_keyInside;
    QString m_chave;
    QString m_texto;
    qint16 m_numErro = 3;
    qint32 m_passo1 = 0;
    qint32 m_passo2 = 0;
};

} // namespace CriptarComum

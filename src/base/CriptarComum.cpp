/*
 * Implements the shared cipher steps: a seeded generator, a Windows-1252 code page built once from
 * the platform decoder, the swap permutation, the byte mask, the armour, the check sums and the
 * nine-digit sealing that NineDigitCipher wraps. SealNine takes a text through ToAnsi, CheckCycle,
 * NineDigitField, two Permute passes, Mask and Armour. OpenNine runs Unarmour, Mask and the two
 * passes in the opposite order, then checks the fields. Both seed their generator with SeedFromKey
 * and draw nothing from it before Mask, so the two sides draw the same masks. NineDigitCipher
 * keeps the last text, check value and error number between calls.
 */
#include "CriptarComum.h"

#include "platform/system/RuntimeError.h"

#include <QHash>
#include <QStringDecoder>

#include <bit>
#include <limits>

namespace CriptarComum {

// --- Generator -------------------------------------------------------------------------

quint32 CipherRandom::Mix(quint32 h)
{
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    return h;
}

float CipherRandom::Draw()
{
    // Unsigned arithmetic wraps modulo 2^32, which is the modulus of the generator.
    m_state = Multiplier * m_state + Increment;
    // Shifting by 8 keeps the top 24 bits, so the result is at most (2^24 - 1) / 2^24 and never
    // reaches 1.
    return float(m_state >> 8) / 16777216.0f;
}

float CipherRandom::SeededDraw(float v)
{
    // The bits of v, not its numeric value, make the seed, so -0.0f and 0.0f start different
    // sequences.
    m_state = Mix(std::bit_cast<quint32>(v));
    return Draw();
}

void CipherRandom::Reseed(float v)
{
    m_state = Mix(std::bit_cast<quint32>(v) ^ ReseedSalt);
}

// --- Code page -------------------------------------------------------------------------

namespace {

struct CodePage
{
    std::array<QChar, 256> toChar;
    QHash<char32_t, uchar> toByte;

    // Decodes all 256 bytes at once and keeps the mapping in both directions.
    CodePage()
    {
        QByteArray all(256, '\0');
        for (int i = 0; i < 256; ++i)
            all[i] = char(i);
        QStringDecoder decoder("windows-1252");
        const QString chars = decoder.decode(all);
        // ICU maps every byte of windows-1252 to exactly one BMP character; should a
        // platform ever decode differently, fall back to Latin-1 for that byte rather
        // than lose the round trip.
        const bool oneToOne = decoder.isValid() && !decoder.hasError() && chars.size() == 256;
        for (int i = 0; i < 256; ++i) {
            toChar[i] = oneToOne ? chars.at(i) : QChar(char16_t(i));
            // QHash::insert replaces an existing entry, so should two bytes decode to the same
            // character, ToAnsi writes the higher byte.
            toByte.insert(toChar[i].unicode(), uchar(i));
        }
    }
};

const CodePage &codePage()
{
    // Built on first use and shared by every later call; the language runs this construction once
    // even when threads reach it together.
    static const CodePage page;
    return page;
}

} // namespace

QByteArray ToAnsi(const QString &text)
{
    const CodePage &page = codePage();
    QByteArray bytes;
    // The count of UTF-16 units is an upper bound on the number of bytes.
    bytes.reserve(text.size());
    // Working on code points makes a character outside the BMP one unmapped value, and so one "?",
    // not two.
    for (const char32_t cp : text.toUcs4()) {
        const auto it = page.toByte.constFind(cp);
        bytes.append(it == page.toByte.cend() ? '?' : char(it.value()));
    }
    return bytes;
}

bool IsAnsi(const QString &text)
{
    // A mapped character survives the round trip; one that became "?" comes back as "?", so the
    // two texts differ.
    return FromAnsi(ToAnsi(text)) == text;
}

QString FromAnsi(const QByteArray &bytes)
{
    const CodePage &page = codePage();
    QString text;
    text.reserve(bytes.size());
    for (const char b : bytes)
        text.append(page.toChar[uchar(b)]);
    return text;
}

QString TrimSpaces(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    // Only code 32 is stripped; a text of spaces alone gives the empty text once first reaches
    // last.
    while (first < last && text.at(first) == u' ')
        ++first;
    while (last > first && text.at(last - 1) == u' ')
        --last;
    return text.mid(first, last - first);
}

QString NormaliseKey(const QString &key)
{
    return TrimSpaces(key).toLower();
}

// --- Seeding and steps -----------------------------------------------------------------

CipherRandom SeedFromKey(const QByteArray &key, qint32 *keySum)
{
    // The state of 0 is overwritten by the first SeededDraw, so the key bytes alone decide the
    // sequence.
    CipherRandom random;
    const float r0 = random.SeededDraw(-1.0f);
    random.Reseed(r0);
    qint64 sum = 0;
    for (qsizetype i = 0; i < key.size(); ++i) {
        const int code = uchar(key.at(i));
        const float r = random.Draw();
        const float product = r * float(code); // single precision, as the format requires
        const float s = random.SeededDraw(-product);
        random.Reseed(s);
        if (keySum) {
            // Example: a byte of code 255 at position 129 gives 32895, beyond 32767, and throws.
            // This check only runs when keySum is asked for.
            const qint64 term = qint64(i + 1) * code;
            if (term > std::numeric_limits<qint16>::max())
                throw RuntimeError::overflow();
            sum += term;
            if (sum > std::numeric_limits<qint32>::max())
                throw RuntimeError::overflow();
        }
    }
    if (keySum)
        *keySum = qint32(sum);
    return random;
}

StepSizes StepsFromSum(qint32 sum)
{
    // The sum is never negative (positive positions times byte codes).
    const quint32 u = quint32(sum);
    // Example: sum 10 gives 1 + 1 = 2 and 2 + 2 = 4; an empty key sums to 0 and gives steps 1 and
    // 2.
    return {int(1 + u % 3), int(2 + u % 4)};
}

void Permute(QByteArray &bytes, int step)
{
    qsizetype i = 0;
    qsizetype j = bytes.size() - 1;
    // The pairs (i, j) close in together and never share a position, so a second pass with the
    // same step swaps every pair back. Lengths 0 and 1 are left as they are.
    while (j > i) {
        std::swap(bytes[i], bytes[j]);
        i += step;
        j -= step;
    }
}

void Mask(CipherRandom &random, QByteArray &bytes)
{
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // Double precision for the sums: in single precision 225 + 0.99999994 * 31 rounds
        // up to 256 and the mask would leave the byte.
        const int count = int(double(random.Draw()) * MaskRange);
        double d = MaskBase;
        for (int n = 0; n < count; ++n)
            d += int(double(random.Draw()) * MaskRange);
        const int mask = int(d + double(random.Draw()) * MaskSpread);
        bytes[i] = char(uchar(bytes.at(i)) ^ uchar(mask));
    }
}

// --- Armour ----------------------------------------------------------------------------

QString Armour(const QByteArray &bytes)
{
    QString out;
    // m bytes give m characters plus one top character per started group of three, so this reserve
    // is exact.
    out.reserve(bytes.size() + (bytes.size() + 2) / 3);
    const auto put = [&out](int value) { out.append(QChar(char16_t(AlphabetFirst + value))); };
    for (qsizetype g = 0; g < bytes.size(); g += 3) {
        int top = 0;
        for (int k = 0; k < 3 && g + k < bytes.size(); ++k) {
            const int b = uchar(bytes.at(g + k));
            put(b & 0x3F);
            // Example: a group holding only byte 0xC1 writes character 59 + 1, then its top bits 3
            // placed at bit 4, giving 59 + 48.
            top |= (b >> 6) << (4 - 2 * k);
        }
        put(top);
    }
    // Because of the reversal, the top character of the last group comes first; Unarmour reverses
    // the text before decoding.
    std::reverse(out.begin(), out.end());
    return out;
}

Unarmoured Unarmour(const QString &cipher, QByteArray *bytes)
{
    // Cleared first, so a Below result always hands back empty bytes.
    bytes->clear();
    QByteArray codes = ToAnsi(cipher);
    Unarmoured result = Unarmoured::Ok;
    // Every character is scanned before decoding; one below the alphabet returns Below at once,
    // even after an Above one.
    for (const char c : codes) {
        if (uchar(c) < AlphabetFirst)
            return Unarmoured::Below;
        if (uchar(c) >= AlphabetFirst + 64)
            result = Unarmoured::Above;
    }
    std::reverse(codes.begin(), codes.end());
    const qsizetype length = codes.size();
    if (length == 0)
        return result;
    // Inverts length = m + ceil(m / 3): length 26 gives 26 - 6 - 1 = 19 bytes, length 4 gives 3,
    // and length 1 gives 0.
    const qsizetype m = length - (length - 1) / 4 - 1;
    bytes->reserve(m);
    const auto value = [&codes](qsizetype at) { return (uchar(codes.at(at)) - AlphabetFirst) & 0x3F; };
    qsizetype pos = 0;
    while (bytes->size() < m) {
        // The last group may hold fewer than three bytes; its top character then follows them at
        // pos + inGroup.
        const int inGroup = int(std::min<qsizetype>(3, m - bytes->size()));
        const int top = value(pos + inGroup);
        for (int k = 0; k < inGroup; ++k) {
            const int high = (top >> (4 - 2 * k)) & 0x03;
            bytes->append(char(value(pos + k) | (high << 6)));
        }
        pos += inGroup + 1;
    }
    return result;
}

// --- Check values ----------------------------------------------------------------------

namespace {

// Callers check after every addition, so the first prefix beyond 32 bits throws; a qint64 cannot
// wrap between two checks.
qint32 checkedSum(qint64 sum)
{
    if (sum > std::numeric_limits<qint32>::max())
        throw RuntimeError::overflow();
    return qint32(sum);
}

} // namespace

qint32 CheckGrowing(const QByteArray &bytes)
{
    qint64 sum = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        sum += qint64(i + 1) * uchar(bytes.at(i));
        checkedSum(sum);
    }
    return qint32(sum);
}

qint32 CheckCycle(const QByteArray &bytes, const std::array<int, 5> &weights)
{
    qint64 sum = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // The weight cycles with the position: positions 1 and 6 take weights[0], positions 5 and
        // 10 take weights[4].
        sum += qint64(weights[size_t(i % qsizetype(weights.size()))]) * uchar(bytes.at(i));
        checkedSum(sum);
    }
    return qint32(sum);
}

QByteArray NineDigitField(qint32 value)
{
    const QByteArray digits = QByteArray::number(value);
    // Example: 12345 gives "000012345"; the ten-digit 1234567890 gives "123456789".
    return digits.size() > 9 ? digits.left(9) : digits.rightJustified(9, '0');
}

bool ReadNineDigitField(const QByteArray &field, qint32 *value)
{
    // Only exactly nine ASCII digits are read, so the result is at most 999999999 and fits in 32
    // bits; *value is left untouched on failure.
    if (field.size() != 9)
        return false;
    qint32 n = 0;
    for (const char c : field) {
        if (c < '0' || c > '9')
            return false;
        n = n * 10 + (c - '0');
    }
    *value = n;
    return true;
}

// --- Security code ---------------------------------------------------------------------

QString SecurityCode(qint32 value)
{
    // Example: value 1 gives h = 2654435761 and n = 654435761, written as "654-435761".
    const quint32 h = quint32(value) * 2654435761u;
    const quint32 n = h % 1000000000u;
    return QStringLiteral("%1-%2")
        .arg(n / 1000000u, 3, 10, QLatin1Char('0'))
        .arg(n % 1000000u, 6, 10, QLatin1Char('0'));
}

QString LetteredCode(const QString &code)
{
    QString out = code;
    // A code of any other length comes back unchanged, zeros included.
    if (code.size() != 10)
        return out;
    // Positions from 0 here: 0, 2, 5, 8 with partners 9, 7, 4, 1.
    static constexpr std::array<std::pair<int, int>, 4> places = {{{0, 9}, {2, 7}, {5, 4}, {8, 1}}};
    for (const auto &[at, partner] : places) {
        // Digits are read from `code`, not from `out`, so a letter never feeds a later pair.
        // Example: "123-456789" gives "T2L-4C67E9".
        const int digit = code.at(at).digitValue();
        const int other = code.at(partner).digitValue();
        if (digit >= 0 && other >= 0)
            out[at] = QChar(char16_t(u'A' + (10 * digit + other) % 26));
    }
    out.replace(u'0', u'X');
    return out;
}

// --- The nine-digit variants -----------------------------------------------------------

NineOutcome SealNine(const QString &plain, const QString &key, const std::array<int, 5> &weights, bool keyInside)
{
    NineOutcome out;
    const QByteArray keyBytes = ToAnsi(key);
    qint32 sum = 0;
    CipherRandom random = SeedFromKey(keyBytes, &sum);
    out.steps = StepsFromSum(sum);
    // With keyInside the check sum covers the key bytes too, so the same text under another key
    // gets another check value.
    const QByteArray sealed = keyInside ? keyBytes + ToAnsi(plain) : ToAnsi(plain);
    out.check = CheckCycle(sealed, weights);
    const QByteArray field = NineDigitField(out.check);
    // Example: a one-byte text with no key inside gives 9 + 1 + 9 = 19 bytes, the shortest inner
    // text OpenNine accepts.
    QByteArray inner = field + sealed + field;
    // The passes run first then second here, and second then first in OpenNine, which undoes them
    // in reverse order.
    Permute(inner, out.steps.first);
    Permute(inner, out.steps.second);
    Mask(random, inner);
    out.text = Armour(inner);
    return out;
}

NineOutcome OpenNine(const QString &cipher, const QString &key, const std::array<int, 5> &weights, bool keyInside)
{
    NineOutcome out;
    const QByteArray keyBytes = ToAnsi(key);
    qint32 sum = 0;
    CipherRandom random = SeedFromKey(keyBytes, &sum);
    out.steps = StepsFromSum(sum);
    QByteArray inner;
    const Unarmoured armour = Unarmour(cipher, &inner);
    if (armour == Unarmoured::Below) {
        out.error = 5;
        return out;
    }
    const bool foreign = armour == Unarmoured::Above;
    Mask(random, inner);
    Permute(inner, out.steps.second);
    Permute(inner, out.steps.first);
    // Here the empty text comes back with error 0; a cipher text of length 1 un-armours to zero
    // bytes.
    if (inner.isEmpty() && !foreign)
        return out; // a one-character cipher text holds the empty text
    // A non-empty inner text shorter than 19 bytes cannot hold two fields and a byte.
    if (inner.size() < 19 && !inner.isEmpty()) {
        out.error = 4;
        return out;
    }
    const QByteArray head = inner.left(9);
    const QByteArray tail = inner.right(9);
    const QByteArray middle = inner.mid(9, inner.size() - 18);
    // With keyInside, a middle that does not begin with this key's bytes gives error 3 before any
    // check sum is worked out.
    if (keyInside && !middle.startsWith(keyBytes)) {
        out.error = 3;
        return out;
    }
    const qint32 value = CheckCycle(middle, weights);
    qint32 tailValue = 0;
    // Holds when both fields are the same nine digits and they equal the check value worked out
    // again here.
    const bool sealedWhole = head == tail && ReadNineDigitField(tail, &tailValue) && tailValue == value;
    // A value of more than nine digits was written as its first nine.
    const bool sealedCut = QByteArray::number(value).startsWith(head);
    // A character above the alphabet gives error 2 even when the fields match.
    if (foreign || (!sealedWhole && !sealedCut)) {
        out.error = 2;
        return out;
    }
    // With keyInside, the key bytes are dropped from the front before the bytes are decoded.
    out.text = FromAnsi(keyInside ? middle.mid(keyBytes.size()) : middle);
    out.check = value;
    return out;
}

QString NineMessage(qint16 error)
{
    switch (error) {
    case 1: return QStringLiteral("Texto a encriptar vazio");
    case 2: return QStringLiteral("Código de Segurãnça inválido");
    case 3: return QStringLiteral("Inicialização(vazio)");
    case 4: return QStringLiteral("Texto de encriptação curto");
    case 5: return QStringLiteral("Encriptação inválida");
    default: return QString();
    }
}

QString NineDigitCipher::CodigoSeguranca() const
{
    return SecurityCode(m_check);
}

QString NineDigitCipher::MsgErro() const
{
    return NineMessage(m_numErro);
}

void NineDigitCipher::asNew()
{
    m_texto.clear();
    m_check = 0;
    // Error 3 is the number a new object starts with; the key and the steps of the last call are
    // kept.
    m_numErro = 3;
}

void NineDigitCipher::DoEncrypta(const QString &texto, const QString &chave)
{
    // The key is normalised and stored before the empty-text check, so a call that ends in error 1
    // still replaces m_chave.
    m_chave = NormaliseKey(chave);
    const QString plain = TrimSpaces(texto);
    if (plain.isEmpty()) {
        m_texto.clear();
        m_numErro = 1;
        return;
    }
    try {
        const NineOutcome out = SealNine(plain, m_chave, m_weights, m_keyInside);
        m_passo1 = out.steps.first;
        m_passo2 = out.steps.second;
        m_texto = out.text;
        m_check = out.check;
        m_numErro = 0;
    } catch (const RuntimeError &) {
        // Before the exception is passed on, the text and the check value are cleared and the
        // error number goes back to 3.
        asNew();
        throw;
    }
}

void NineDigitCipher::DoDescrypta(const QString &texto, const QString &chave)
{
    m_chave = NormaliseKey(chave);
    // Only a truly empty cipher text gives error 1; one made of spaces reaches Unarmour, where
    // code 32 lies below the alphabet, and gives error 5.
    if (texto.isEmpty()) {
        m_texto.clear();
        m_numErro = 1;
        return;
    }
    try {
        const NineOutcome out = OpenNine(texto, m_chave, m_weights, m_keyInside);
        m_passo1 = out.steps.first;
        m_passo2 = out.steps.second;
        m_texto = out.text;
        m_check = out.check;
        // The error number comes from OpenNine; on failure the text is empty and the check value
        // is 0.
        m_numErro = out.error;
    } catch (const RuntimeError &) {
        asNew();
        throw;
    }
}

} // namespace CriptarComum

/*
 * Implements the cipher's two directions over CriptarComum's shared steps. DoEncrypta converts the
 * trimmed text to ANSI bytes, appends the six-character check field, permutes, masks with the
 * key-seeded sequence and armours. DoDescrypta unarmours, masks and permutes, then splits off and
 * checks the field. Each outcome lives in m_texto, m_check and the error number that setErro pairs
 * with its text; a RuntimeError from any step resets the object through asNew and is rethrown.
 */
#include "Cls2001Criptar.h"

#include "CriptarComum.h"
#include "platform/system/RuntimeError.h"

using namespace CriptarComum;

namespace {

// The six-character check field: right-aligned with spaces, or the first six digits of a
// longer value.
QByteArray checkField(qint32 value)
{
    const QByteArray digits = QByteArray::number(value);
    // For example, 42 gives "    42" and 1234567 gives "123456".
    return digits.size() > 6 ? digits.left(6) : digits.rightJustified(6, ' ');
}

// The number a check field holds: leading spaces, then decimal digits only.
bool readCheckField(const QByteArray &field, qint64 *value)
{
    qsizetype i = 0;
    while (i < field.size() && field.at(i) == ' ')
        ++i;
    // An empty or all-space field holds no number, and a space after the first digit fails the
    // digit test below.
    if (i == field.size())
        return false;
    qint64 n = 0;
    for (; i < field.size(); ++i) {
        const char c = field.at(i);
        if (c < '0' || c > '9')
            return false;
        n = n * 10 + (c - '0');
    }
    *value = n;
    return true;
}

} // namespace

QString Cls2001Criptar::CodigoSeguranca() const
{
    return SecurityCode(m_check);
}

void Cls2001Criptar::setErro(qint16 numero)
{
    m_nErro = numero;
    switch (numero) {
    case 0: m_erro.clear(); break;
    case 1: m_erro = QStringLiteral("Texto a encriptar vazio"); break;
    case 2: m_erro = QStringLiteral("[Inválido]"); break;
    case 3: m_erro = QStringLiteral("Vazio"); break;
    case 4: m_erro = QStringLiteral("Texto de encriptação curto"); break;
    case 5: m_erro = QStringLiteral("Encriptação inválida"); break;
    default: m_erro.clear(); break;
    }
}

void Cls2001Criptar::asNew()
{
    m_texto.clear();
    m_check = 0;
    // Leaves the object exactly as a new one: no text, check 0, error 3.
    setErro(3);
}

void Cls2001Criptar::DoEncrypta(const QString &texto, const QString &chave)
{
    m_chave = NormaliseKey(chave);
    const QString plain = TrimSpaces(texto);
    if (plain.isEmpty()) {
        m_texto.clear();
        setErro(1);
        return;
    }
    try {
        CipherRandom random = SeedFromKey(ToAnsi(m_chave));
        const QByteArray bytes = ToAnsi(plain);
        const qint32 check = CheckGrowing(bytes);
        QByteArray inner = bytes + checkField(check);
        Permute(inner, FixedStep);
        Mask(random, inner);
        m_texto = Armour(inner);
        m_check = check;
        setErro(0);
    } catch (const RuntimeError &) {
        asNew();
        throw;
    }
}

void Cls2001Criptar::DoDescrypta(const QString &texto, const QString &chave)
{
    m_chave = NormaliseKey(chave);
    if (texto.isEmpty()) {
        m_texto.clear();
        setErro(1);
        return;
    }
    try {
        CipherRandom random = SeedFromKey(ToAnsi(m_chave));
        // Cleared first, so every refusal below leaves CodigoInterno at 0.
        m_check = 0;
        QByteArray inner;
        const Unarmoured armour = Unarmour(texto, &inner);
        if (armour == Unarmoured::Below) {
            m_texto.clear();
            setErro(5);
            return;
        }
        const bool foreign = armour == Unarmoured::Above;
        Mask(random, inner);
        Permute(inner, FixedStep);
        if (inner.isEmpty() && !foreign) {
            // A one-character cipher text holds the empty text.
            m_texto.clear();
            setErro(0);
            return;
        }
        // One to six bytes cannot hold a check field, so they are returned as text with error 4,
        // even for foreign armour.
        if (inner.size() < 7 && !inner.isEmpty()) {
            m_texto = FromAnsi(inner);
            setErro(4);
            return;
        }
        // A 9-byte inner text such as "abc" plus its field splits into the plain "abc" and the
        // six-byte field.
        const QByteArray plain = inner.left(inner.size() - 6);
        const QByteArray field = inner.right(6);
        const qint32 value = CheckGrowing(plain);
        qint64 written = -1;
        const bool sealedWhole = readCheckField(field, &written) && written == value;
        // A value of more than six digits was written as its first six.
        const bool sealedCut = QByteArray::number(value).startsWith(field);
        m_texto = FromAnsi(plain);
        // Foreign armour is refused even when the check matches; Texto still carries the
        // deciphered characters.
        if (foreign || (!sealedWhole && !sealedCut)) {
            setErro(2);
            return;
        }
        m_check = value;
        setErro(0);
    } catch (const RuntimeError &) {
        asNew();
        throw;
    }
}

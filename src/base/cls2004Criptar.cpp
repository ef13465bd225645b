/*
 * Keeps the outcome of the last encipher or decipher in the object's fields and hands the work
 * itself to CriptarComum's SealNine and OpenNine with the 2004 weights. Each call first normalises
 * and stores the key. On a RuntimeError it resets the state with asNew before rethrowing.
 */
#include "cls2004Criptar.h"

#include "CriptarComum.h"
#include "platform/system/RuntimeError.h"

using namespace CriptarComum;

QString cls2004Criptar::CodigoSeguranca() const
{
    return SecurityCode(m_check);
}

QString cls2004Criptar::MsgErro() const
{
    return NineMessage(m_numErro);
}

// Leaves no text, a zero check and error 3, which is the state of an object before any operation.
void cls2004Criptar::asNew()
{
    m_texto.clear();
    m_check = 0;
    m_numErro = 3;
}

void cls2004Criptar::DoEncrypta(const QString &texto, const QString &chave)
{
    m_chave = NormaliseKey(chave);
    const QString plain = TrimSpaces(texto);
    // The empty test comes after trimming, so a text that trims to nothing gives error 1.
    if (plain.isEmpty()) {
        m_texto.clear();
        m_numErro = 1;
        return;
    }
    try {
        const NineOutcome out = SealNine(plain, m_chave, Weights2004, false);
        m_passo1 = out.steps.first;
        m_passo2 = out.steps.second;
        m_texto = out.text;
        m_check = out.check;
        m_numErro = 0;
    } catch (const RuntimeError &) {
        asNew();
        throw;
    }
}

void cls2004Criptar::DoDescrypta(const QString &texto, const QString &chave)
{
    m_chave = NormaliseKey(chave);
    if (texto.isEmpty()) {
        m_texto.clear();
        m_numErro = 1;
        return;
    }
    try {
        const NineOutcome out = OpenNine(texto, m_chave, Weights2004, false);
        m_passo1 = out.steps.first;
        m_passo2 = out.steps.second;
        m_texto = out.text;
        m_check = out.check;
        // The error comes from OpenNine, so a refused check is a normal outcome and not a throw.
        m_numErro = out.error;
    } catch (const RuntimeError &) {
        asNew();
        throw;
    }
}

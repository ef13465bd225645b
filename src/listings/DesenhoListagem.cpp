/*
 * Draws a report layout into a definition store by binding short-lived section and object
 * instances to its columns and setting their properties. Iniciar must run first: it creates
 * section columns 1 to 11, all hidden with height 0. Seccao then shows and sizes one of them, and
 * Acrescentar appends each object after them.
 */
#include "DesenhoListagem.h"

#include "ArmazemListagem.h"
#include "Cls2004ListaObjecto.h"
#include "cls2004ListaObjSeccao.h"

namespace DesenhoListagem {

void Iniciar(ArmazemListagem &armazem)
{
    cls2004ListaObjSeccao s;
    s.setGrelha(&armazem);
    for (qint16 n = 1; n <= 11; ++n) {
        s.AddColumn(n);
        s.setVisivel(false);
        s.setAltura(0);
        // Only the sixth section is given a width, 10000 twips.
        if (n == 6)
            s.setLargura(10000);
    }
}

void Seccao(ArmazemListagem &armazem, qint16 n, float altura, const QString &campo)
{
    cls2004ListaObjSeccao s;
    s.setGrelha(&armazem);
    s.AddColumn(n);
    s.setVisivel(true);
    s.setAltura(altura);
    if (!campo.isEmpty())
        s.setcampo(campo);
}

qint16 Acrescentar(ArmazemListagem &armazem, const Objeto &objeto)
{
    // The new number follows the last column but never lands among the eleven sections. With 11
    // columns it is 12, with 14 it is 15, and an empty store also gives 12.
    const qint16 n = qint16(std::max<qsizetype>(armazem.Colunas.size(), 11) + 1);
    Cls2004ListaObjecto o;
    o.setGrelha(&armazem);
    o.AddColumn(n);
    o.setSeccao(objeto.seccao);
    o.setEsquerda(objeto.esquerda);
    o.setTopo(objeto.topo);
    o.setLargura(objeto.largura);
    o.setAltura(objeto.altura);
    o.setTexto(objeto.texto);
    o.setCampoNome(objeto.campo);
    o.setFormato(objeto.formato);
    o.setcmdSQL(objeto.cmdSQL);
    o.setEspecial(objeto.especial);
    o.setExtenso(objeto.extenso);
    o.setLinha(objeto.linha);
    o.setLetraName(QStringLiteral("Arial"));
    o.setLetraSize(objeto.letra);
    o.setLetraBold(objeto.negrito);
    o.setAlignHorizontal(objeto.alinhamento);
    o.setTotaisTipo(objeto.totaisTipo);
    o.setTotaisResumo(objeto.totaisResumo);
    o.setTotaisGrupo(objeto.totaisGrupo);
    o.setVisivel(objeto.visivel);
    o.setTotaisFuncao(objeto.totaisFuncao);
    o.setRotacao(objeto.rotacao);
    o.setTemBorders(objeto.bordas);
    o.setTransparente(true);
    return n;
}

} // namespace DesenhoListagem

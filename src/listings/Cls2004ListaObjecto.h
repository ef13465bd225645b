#pragma once

#include "ColunaDefinicao.h"

#include <QByteArray>
#include <QString>

class ArmazemListagem;

// One report object (12 onwards) of a definition store: column "E" + n, its format style
// (font and colours) and the picture kept under "F" + n. Bind with SetColumn (or
// AddColumn), then read or write. An unbound instance reads zeros and false and writes
// nothing. Colours are the stored 32-bit values (&H00BBGGRR). UI thread only.
class Cls2004ListaObjecto : public ColunaDefinicao
{
public:
    bool AjustaImagem() const { return flag(1); }
    void setAjustaImagem(bool v) { escreverFlag(1, v); }
    bool TemImagem() const { return flag(2); }
    void setTemImagem(bool v) { escreverFlag(2, v); }
    qint16 Tipo() const { return numero(3, 1); }
    void setTipo(qint16 v) { escreverNumero(3, 1, v); }
    qint16 Visivel() const { return numero(4, 3); }
    void setVisivel(qint16 v) { escreverNumero(4, 3, v); }
    qint16 Rotacao() const { return numero(7, 4); }
    void setRotacao(qint16 v) { escreverNumero(7, 4, v); }
    bool Extenso() const { return flag(11); }
    void setExtenso(bool v) { escreverFlag(11, v); }
    bool Especial() const { return flag(12); }
    void setEspecial(bool v) { escreverFlag(12, v); }
    qint16 TotaisFuncao() const { return numero(13, 1); }
    void setTotaisFuncao(qint16 v) { escreverNumero(13, 1, v); }
    qint16 TotaisGrupo() const { return numero(14, 1); }
    void setTotaisGrupo(qint16 v) { escreverNumero(14, 1, v); }
    qint16 TotaisResumo() const { return numero(15, 1); }
    void setTotaisResumo(qint16 v) { escreverNumero(15, 1, v); }
    qint16 TotaisTipo() const { return numero(16, 1); }
    void setTotaisTipo(qint16 v) { escreverNumero(16, 1, v); }
    bool Linha() const { return flag(17); }
    void setLinha(bool v) { escreverFlag(17, v); }

    QString cmdSQL() const;
    void setcmdSQL(const QString &v);
    bool Transparente() const;
    void setTransparente(bool v);
    QString CampoNome() const;
    void setCampoNome(const QString &v);
    qint16 AlignVertical() const;
    void setAlignVertical(qint16 v);
    qint16 AlignHorizontal() const;
    void setAlignHorizontal(qint16 v);
    qint32 CorFundo() const;
    void setCorFundo(qint32 v);
    qint32 Cor() const;
    void setCor(qint32 v);
    QString Formato() const;
    void setFormato(const QString &v);
    bool LetraBold() const;
    void setLetraBold(bool v);
    bool LetraCharset() const;
    bool LetraItalic() const;
    void setLetraItalic(bool v);
    QString LetraName() const;
    void setLetraName(const QString &v);
    double LetraSize() const;
    void setLetraSize(double v);
    bool LetraStrikethru() const;
    bool LetraUnderline() const;
    void setLetraUnderline(bool v);
    qint16 Seccao() const;
    void setSeccao(qint16 v);
    QString Texto() const;
    void setTexto(const QString &v);
    bool TemBorders() const;
    void setTemBorders(bool v);
    // The picture of a picture object (the stored file bytes); empty when none.
    QByteArray Imagem() const;
    void setImagem(const QByteArray &v);

private:
    QString estilo(const char *nome) const;
    void escreverEstilo(const char *nome, const QString &valor);
    bool flag(int posicao) const;
    void escreverFlag(int posicao, bool v);
    qint16 numero(int posicao, int tamanho) const;
    void escreverNumero(int posicao, int tamanho, qint16 v);
};

/*
 * Builds and runs the export dialog. The constructor lays out the file row, the page choice, the
 * mail panel, the ZIP box, the progress bar and the Confirmar/Cancelar pair, and connects each
 * control to its handler. Form_Load then resets all of that from the public members the caller
 * set. The chosen path lives in m_exp. ExecutarExportacao hands m_exp the preview's document, the
 * page choice and, when mail is ticked, the message held in m_mail, and m_exp reports its progress
 * back through the Barra callback. Instalar registers abreExportacao with both previews, so each
 * of them opens this dialog modally, filled from a PedidoExportacao.
 */
#include "frm07Export.h"

#include "EstiloExportacao.h"
#include "frm07EMailAdress.h"

#include "base/MV2004RotinasBaseMensagens.h"
#include "base/Prompter.h"
#include "export/VerificacaoComponentes.h"
#include "mail/EnvioSMTP.h"
#include "mail/ProgramaCorreio.h"
#include "gridviews/report/ui/frm2004ArPreview.h"
#include "listings/ui/frm2004ListaPreview.h"
#include "platform/report/ui/ReportViewer.h"
#include "platform/system/Clock.h"
#include "platform/system/ProgramFolder.h"
#include "platform/ui/TouchButton.h"
#include "platform/ui/TouchScrollBars.h"
#include "platform/ui/TouchSpinBox.h"
#include "platform/ui/Twips.h"
#include "touch/ui/frmMain.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QRadioButton>
#include <QSettings>
#include <QVBoxLayout>

namespace {

// Height used for touch controls: the minimum touch target in pixels, plus two. Buttons, the file
// label and the spin boxes use it, and the progress bar uses half of it.
int toque()
{
    return Twips::ToPixels(Twips::MinTouchTarget) + 2;
}

// Buttons made here share one minimum width and the touch height from toque, so the rows line up.
TouchButton *botao(const QString &texto, QWidget *pai)
{
    auto *b = new TouchButton(texto, pai);
    b->setMinimumSize(Twips::ToPixels(1500), toque());
    return b;
}

} // namespace

frm07Export::frm07Export(QWidget *parent)
    : QDialog(parent)
    , m_mail(std::make_unique<Cls07Email>())
{
    setWindowTitle(QStringLiteral("Exportar"));
    // Giving CustomizeWindowHint with only the title and close hints leaves out the minimize and
    // maximize buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    AplicarEstiloExportacao(this);
    QFont grande = font();
    // The enlarged font is set on the dialog so the child widgets inherit it; the title copies it
    // and then raises the size.
    grande.setPointSizeF(Twips::FontPoints(10));
    setFont(grande);

    auto *raiz = new QVBoxLayout(this);
    m_titulo = new QLabel(QStringLiteral("EXPORTAR MAPA"), this);
    QFont titulo = grande;
    titulo.setBold(true);
    titulo.setPointSizeF(Twips::FontPoints(12));
    m_titulo->setFont(titulo);
    m_titulo->setAlignment(Qt::AlignCenter);
    m_titulo->setWordWrap(true);
    raiz->addWidget(m_titulo);

    auto *linhaFicheiro = new QHBoxLayout;
    m_btFile = botao(QStringLiteral("Ficheiro..."), this);
    m_btFile->setObjectName(QStringLiteral("BtFile"));
    m_file = new QLabel(this);
    m_file->setFrameShape(QFrame::StyledPanel);
    m_file->setWordWrap(true);
    m_file->setMinimumHeight(toque());
    m_file->setTextInteractionFlags(Qt::TextSelectableByMouse);
    linhaFicheiro->addWidget(m_btFile);
    linhaFicheiro->addWidget(m_file, 1);
    raiz->addLayout(linhaFicheiro);

    auto *paginas = new QGridLayout;
    paginas->addWidget(new QLabel(QStringLiteral("Vamos exportar :"), this), 0, 0, 1, 4);
    m_grupoPag = new QButtonGroup(this);
    // ExecutarExportacao turns the checked id directly into a PaginasExportar, so reordering these
    // buttons changes which page choice is exported.
    const QString textos[3] = {QStringLiteral("Todas as Páginas"), QStringLiteral("Da Página "),
                               QStringLiteral("Pagina Actual")};
    for (int i = 0; i < 3; ++i) {
        m_optPag[i] = new QRadioButton(textos[i], this);
        m_optPag[i]->setObjectName(QStringLiteral("OptPag%1").arg(i));
        m_grupoPag->addButton(m_optPag[i], i);
        // OptPag_Click runs only for the button that turns on, so one change of choice updates the
        // spin boxes once rather than twice.
        connect(m_optPag[i], &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                OptPag_Click();
        });
    }
    m_pagInf = new TouchSpinBox(this);
    m_pagSup = new TouchSpinBox(this);
    for (TouchSpinBox *s : {m_pagInf, m_pagSup}) {
        // Both spin boxes accept 0 to 99999; Form_Load then sets them to 1 and to the page count.
        s->setRange(0, 99999);
        s->setMinimumSize(Twips::ToPixels(2400), toque());
    }
    paginas->addWidget(m_optPag[0], 1, 0, 1, 4);
    paginas->addWidget(m_optPag[1], 2, 0);
    paginas->addWidget(m_pagInf, 2, 1);
    paginas->addWidget(new QLabel(QStringLiteral("a"), this), 2, 2, Qt::AlignCenter);
    paginas->addWidget(m_pagSup, 2, 3);
    paginas->addWidget(m_optPag[2], 3, 0, 1, 4);
    paginas->setColumnStretch(4, 1);
    raiz->addLayout(paginas);

    m_chkMail = new QCheckBox(QStringLiteral("Enviar por E-Mail"), this);
    // toggled also fires for programmatic changes, so the mail panel follows the setChecked calls
    // made by Form_Load and by the check below.
    connect(m_chkMail, &QCheckBox::toggled, this, [this] { chkMail_Click(); });
    // The desktop's mail program is asked for when the operator chooses to send, not before:
    // a file written to the disk needs none of it.
    connect(m_chkMail, &QCheckBox::clicked, this, [this](bool on) {
        // clicked fires only for the user's clicks, not for setChecked. Unticking here therefore
        // triggers toggled, which disables the panel again without running this check a second
        // time.
        if (on && !ProgramaCorreioPresente())
            m_chkMail->setChecked(false);
    });
    raiz->addWidget(m_chkMail);

    m_frMail = new QFrame(this);
    auto *mail = new QHBoxLayout(m_frMail);
    mail->setContentsMargins(0, 0, 0, 0);
    auto *lado = new QVBoxLayout;
    m_btAdress = botao(QStringLiteral("Endereços"), m_frMail);
    m_btAdress->setObjectName(QStringLiteral("btAdress"));
    lado->addWidget(m_btAdress);
    // A separate group keeps the two view toggles exclusive with each other, apart from the page
    // buttons' group.
    auto *grupoVer = new QButtonGroup(this);
    const QString ver[2] = {QStringLiteral("Destinatários"), QStringLiteral("Anexos")};
    for (int i = 0; i < 2; ++i) {
        m_optVer[i] = new QRadioButton(ver[i], m_frMail);
        grupoVer->addButton(m_optVer[i], i);
        lado->addWidget(m_optVer[i]);
        connect(m_optVer[i], &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                OptVer_Click();
        });
    }
    lado->addStretch();
    mail->addLayout(lado);
    m_frEnderecos = new QFrame(m_frMail);
    auto *enderecos = new QVBoxLayout(m_frEnderecos);
    enderecos->setContentsMargins(0, 0, 0, 0);
    enderecos->addWidget(new QLabel(QStringLiteral(" Destinatários do Email"), m_frEnderecos));
    m_listAdress = new QListWidget(m_frEnderecos);
    TouchScrollBars(m_listAdress);
    enderecos->addWidget(m_listAdress);
    mail->addWidget(m_frEnderecos, 1);
    m_frAnexos = new QFrame(m_frMail);
    auto *anexos = new QVBoxLayout(m_frAnexos);
    anexos->setContentsMargins(0, 0, 0, 0);
    anexos->addWidget(new QLabel(QStringLiteral(" Documentos a  Anexar (+)"), m_frAnexos));
    m_listaAnexos = new QListWidget(m_frAnexos);
    TouchScrollBars(m_listaAnexos);
    anexos->addWidget(m_listaAnexos);
    m_btGetFiles = botao(QStringLiteral("Carregar Anexos"), m_frAnexos);
    anexos->addWidget(m_btGetFiles);
    mail->addWidget(m_frAnexos, 1);
    raiz->addWidget(m_frMail, 1);

    m_chkZip = new QCheckBox(QStringLiteral("Ficheiro em formato compactado (ZIP)"), this);
    raiz->addWidget(m_chkZip);
    m_barra = new QProgressBar(this);
    m_barra->setRange(0, 100);
    m_barra->setMinimumHeight(toque() / 2);
    raiz->addWidget(m_barra);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    m_botao[0] = botao(QStringLiteral("Confirmar"), this);
    m_botao[1] = botao(QStringLiteral("Cancelar"), this);
    for (int i = 0; i < 2; ++i) {
        m_botao[i]->setObjectName(QStringLiteral("Botao%1").arg(i));
        botoes->addWidget(m_botao[i]);
        // i is captured by value, so each button reports its own index: 0 confirms and 1 cancels.
        connect(m_botao[i], &TouchButton::clicked, this, [this, i] { Botao_Click(i); });
    }
    raiz->addLayout(botoes);

    connect(m_btFile, &TouchButton::clicked, this, [this] { BtFile_Click(); });
    connect(m_btAdress, &TouchButton::clicked, this, [this] { btAdress_Click(); });
    connect(m_btGetFiles, &TouchButton::clicked, this, [this] { BtGetFiles_Click(); });
    // The step text is followed by Qt's percentage placeholder. repaint draws the bar at once,
    // because the export runs inside the click handler without returning to the event loop.
    m_exp.Barra = [this](int p, const QString &texto) {
        m_barra->setValue(p);
        m_barra->setFormat(texto + QStringLiteral(" %p%"));
        m_barra->repaint();
    };
    setMinimumSize(Twips::ToPixels(9000), Twips::ToPixels(7500));
}

frm07Export::~frm07Export() = default;

void frm07Export::Form_Load()
{
    // The attachments toggles serve the document store, which this terminal does not link.
    for (QRadioButton *r : m_optVer)
        r->setVisible(false);
    // Cleared so that the next showEvent counts as the first one and, in direct mode, gives
    // Confirmar the focus.
    m_activado = false;
    const TipoExportacao *tipo = ProcuraTipoExportacao(TipoExport);
    // An unknown kind leaves the title at TituloSemDefinicao and the name without an extension.
    m_titulo->setText(tipo ? tipo->Titulo : QString::fromUtf8(TituloSemDefinicao));
    if (tipo)
        NomeFicheiro += tipo->Extensao;
    m_mail->TipoMail = 0;
    m_exp.TipoExport = TipoExport;

    // Confirmar stays off until a path exists. That happens through direct mode, through a preset
    // name longer than five characters, or through a file chosen with BtFile.
    m_botao[0]->setEnabled(false);
    m_optPag[0]->setChecked(true);
    m_chkMail->setChecked(false);
    m_chkZip->setChecked(false);
    // These handlers are called directly because setChecked emits toggled only when the state
    // actually changes, which would leave the spin boxes and the mail panel out of step.
    OptPag_Click();
    chkMail_Click();
    m_pagInf->setValue(1);
    // Without a viewer the upper bound is 0.
    m_pagSup->setValue(Folhas ? Folhas->PageCount() : 0);
    m_file->clear();
    m_listAdress->clear();
    m_barra->hide();
    m_mail->Iniciar();

    if (Directo) {
        if (!MailAdress.trimmed().isEmpty()) {
            // An invalid address is reported with the reason DestinatarioValido gave, and the
            // dialog carries on without that address.
            if (QString porque; DestinatarioValido(MailAdress, &porque))
                m_mail->AddAdress(0, MailAdress);
            else
                MostraMensagem(porque, QStringLiteral("Marovell"), 2, 0, this);
        }
        MostraDestinatarios(false);
        // The proposed name already carries the kind's extension. It goes into the export
        // folder, where an operator's files may go, not into the program folder.
        CriaPastaExportacao();
        m_exp.CaminhoExportacao = QDir(PastaExportacao()).filePath(NomeFicheiro);
        m_file->setText(m_exp.CaminhoExportacao);
        // setChecked does not emit clicked, so the mail program check is called here directly, and
        // its answer decides whether the box is ticked.
        m_chkMail->setChecked(ProgramaCorreioPresente());
        m_botao[0]->setEnabled(true);
    }
    // This runs after the direct-mode branch, so a qualifying name replaces the path set there. A
    // name containing '/' is kept as it is, and a bare name goes into the export folder. Example:
    // "mapa.pdf" (8 characters) passes, while "a.pdf" (5 characters) does not.
    if (!NomeFicheiro.trimmed().isEmpty() && NomeFicheiro.size() > 5) {
        // A bare name would land in whatever folder the program was started from.
        m_exp.CaminhoExportacao =
            NomeFicheiro.contains(QLatin1Char('/')) ? NomeFicheiro : QDir(PastaExportacao()).filePath(NomeFicheiro);
        m_file->setText(m_exp.CaminhoExportacao);
        m_botao[0]->setEnabled(true);
    }
    // The recipients panel is the one shown on every load, since the view toggles are hidden.
    m_frAnexos->hide();
    m_frEnderecos->show();
}

bool frm07Export::ProgramaCorreioPresente()
{
    // An empty answer means the named component is present; otherwise the answer is appended to
    // the message shown.
    const QString falta = AvisoEmFalta(QLatin1String(ProgramaCorreioDesktop));
    if (falta.isEmpty())
        return true;
    MostraMensagem(QStringLiteral("Não é possível enviar por e-mail.\n") + falta, QStringLiteral("Marovell"), 2, 0,
                   this);
    return false;
}

void frm07Export::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only the first show after Form_Load, and only in direct mode, moves the focus to Confirmar;
    // later shows leave the focus where it is.
    if (!m_activado && Directo)
        m_botao[0]->setFocus();
    m_activado = true;
}

void frm07Export::MostraDestinatarios(bool doPicker)
{
    // k indexes the three address kinds in this prefix order, and GetAdress counts from 1 within
    // each kind.
    static const char *const prefixos[3] = {"Para:", "Cc:", "Bcc:"};
    m_listAdress->clear();
    for (qint16 k = 0; k < 3; ++k)
        for (qint16 i = 1; i <= m_mail->AdressCount(k); ++i)
            m_listAdress->addItem(QLatin1String(prefixos[k]) + (doPicker ? QString() : QStringLiteral(" ")) +
                                  m_mail->GetAdress(k, i));
}

void frm07Export::BtFile_Click()
{
    // The kind is upper-cased before the lookup. Confirmar follows whether a file was chosen, so
    // cancelling the dialog disables it even if a path had been set before.
    m_botao[0]->setEnabled(EscolherFicheiroExportacao(TipoExport.toUpper()));
}

bool frm07Export::EscolherFicheiroExportacao(const QString &tipo)
{
    const TipoExportacao *t = ProcuraTipoExportacao(tipo);
    // An unknown kind returns false without opening any dialog.
    if (!t)
        return false;
    // On a touch screen the operator is not left to find a folder: the dialog starts in the
    // program folder's export folder with a name made for the export, and keeps to the
    // folders an operator's file may go to.
    FileDialogRequest pedido;
    pedido.Save = true;
    // The proposed name is built from the current path, the kind's extension, the program folder
    // and the current time.
    pedido.FileName =
        CaminhoPropostoExportacao(m_exp.CaminhoExportacao, t->Extensao, ProgramFolder::Path(), Clock::Now());
    pedido.Title = t->TituloDialogo;
    pedido.Filter = t->Filtro;
    // A bare name typed in the dialog gets the kind's own extension, as the proposed name has
    // it: the filter's pattern in capitals made "mapa.PDF".
    pedido.DefaultExtension = t->Extensao;
    pedido.OverwritePrompt = true;
    pedido.Owner = this;
    // When PreparaEscolhaExportacao refuses the request, its reason is shown under the failure
    // title and no dialog opens.
    if (QString porque; !PreparaEscolhaExportacao(pedido, &porque)) {
        MostraErro(QStringLiteral("FALHA AO EXPORTAR FICHEIRO"), 0, 0, porque);
        return false;
    }
    const FileDialogAnswer r = Prompter::Current().AskFile(pedido);
    // A cancelled dialog clears both the path and the name, so any file chosen earlier is
    // forgotten.
    if (!r.Ok || r.Path.isEmpty()) {
        m_exp.CaminhoExportacao.clear();
        m_exp.NomeExportacao.clear();
        return false;
    }
    m_exp.CaminhoExportacao = r.Path;
    // FileTitle is preferred; when it is empty, the last part of the path is used as the name.
    m_exp.NomeExportacao = r.FileTitle.isEmpty() ? QFileInfo(r.Path).fileName() : r.FileTitle;
    m_file->setText(r.Path);
    return true;
}

// Index 0 closes only after a successful export, so a failure leaves the dialog open for another
// try. Any index other than 0 and 1 does nothing.
void frm07Export::Botao_Click(int index)
{
    if (index == 0) {
        if (ExecutarExportacao()) {
            Ok = true;
            hide();
            if (isModal())
                accept();
        }
    } else if (index == 1) {
        Ok = false;
        hide();
        if (isModal())
            reject();
    }
}

bool frm07Export::ExecutarExportacao()
{
    // Both buttons are off during the export so that no second click can start another export or
    // cancel midway. They are switched back on whether the export succeeded, failed or threw.
    m_botao[0]->setEnabled(false);
    m_botao[1]->setEnabled(false);
    m_barra->show();
    bool feito = false;
    try {
        // checkedId is -1 when no button is checked; max turns that into 0, the first choice.
        const PaginasExportar escolha = PaginasExportar(std::max(0, m_grupoPag->checkedId()));
        // A static empty document is passed when there is no viewer or the viewer holds no
        // document, so the reference always refers to a live object.
        static const report::ReportDocument vazio;
        const report::ReportDocument &folhas = Folhas && Folhas->HasDocument() ? Folhas->Document() : vazio;
        // The page bounds are passed whatever the choice. The message is passed only when mail is
        // ticked, and null otherwise.
        feito = m_exp.ExecutarExportacao(folhas, escolha, m_pagInf->value(), m_pagSup->value(), PagActual,
                                         m_chkZip->isChecked(), m_chkMail->isChecked() ? m_mail.get() : nullptr);
        if (feito) {
            // When the export fails without throwing, the bar stays visible at the last step it
            // reached.
            m_barra->hide();
            // The screen closes next: the operator is told where to find the file.
            if (!m_exp.FicheiroEnviar.isEmpty())
                Prompter::Current().TouchMessage(QStringLiteral("Exportado para ") + m_exp.FicheiroEnviar, 64,
                                                 QString());
        }
    } catch (...) {
        // An exception of any type ends here as a generic failure message.
        MostraErro(QStringLiteral("FALHA NO PROCESSO DE EXPORTAÇÃO"), 0);
        feito = false;
    }
    m_botao[0]->setEnabled(true);
    m_botao[1]->setEnabled(true);
    return feito;
}

void frm07Export::OptPag_Click()
{
    // Only "Da Página" enables the range spin boxes.
    const bool intervalo = m_optPag[1]->isChecked();
    m_pagInf->setEnabled(intervalo);
    m_pagSup->setEnabled(intervalo);
}

void frm07Export::chkMail_Click()
{
    const bool on = m_chkMail->isChecked();
    // Disabling the frame greys out every control inside it, including both lists.
    m_frMail->setEnabled(on);
    m_btAdress->setEnabled(on);
}

void frm07Export::OptVer_Click()
{
    // Exactly one of the two panels is visible after this.
    const bool enderecos = m_optVer[0]->isChecked();
    m_frEnderecos->setVisible(enderecos);
    m_frAnexos->setVisible(!enderecos);
}

void frm07Export::btAdress_Click()
{
    // The picker is parented to the main window when one exists, and to this dialog otherwise. It
    // works on m_mail through the pointer it is given.
    frm07EMailAdress picker(frmMain::Instance() ? static_cast<QWidget *>(frmMain::Instance()) : this);
    picker.EmailAdress = m_mail.get();
    picker.Form_Load();
    picker.exec();
    // The list is refilled only when the message reports Ok, using the prefix form without the
    // space.
    if (m_mail->Ok)
        MostraDestinatarios(true);
}

void frm07Export::BtGetFiles_Click()
{
    // Attachments are not loaded; the operator only gets this notice.
    Prompter::Current().TouchMessage(QStringLiteral("Rotina não implementada nesta aplicação!"), 0, QString());
}

namespace {

// Copies each request field onto a new dialog, loads it and runs it modally. The dialog is
// destroyed on return, so its Ok is not passed back.
void abreExportacao(const PedidoExportacao &pedido)
{
    frm07Export ecra(pedido.Dono);
    ecra.Folhas = pedido.Folhas;
    ecra.Directo = pedido.Directo;
    ecra.MailAdress = pedido.MailAdress;
    ecra.NomeFicheiro = pedido.NomeFicheiro;
    ecra.DocID = pedido.DocID;
    ecra.PagActual = pedido.PagActual;
    ecra.TipoExport = pedido.TipoExport;
    ecra.Form_Load();
    ecra.exec();
}

} // namespace

void frm07Export::Instalar()
{
    // When the key is absent from the settings, the list is empty.
    QSettings definicoes;
    PoliticaExportacao politica;
    politica.PastasPermitidas = definicoes.value(QStringLiteral("Export/AllowedFolders")).toStringList();
    PoliticaExportacao::Define(politica);
    frm2004ArPreview::DefineExportador(&abreExportacao);
    frm2004ListaPreview::DefineExportador([](report::ReportViewer *folhas, const QString &tipo, QWidget *dono) {
        PedidoExportacao pedido;
        pedido.Folhas = folhas;
        // CurrentPage counts from 0 and PagActual counts from 1: a current page of 2 gives
        // PagActual 3.
        pedido.PagActual = folhas->CurrentPage() + 1;
        pedido.TipoExport = tipo;
        pedido.Dono = dono;
        abreExportacao(pedido);
    });
}

// The texture library window and the shared name prompt as the main window provides them:
// the prompt answers the window's page names, the picture save dialog its "Save as Image".

#include <QFileDialog>
#include <QLineEdit>

#include "app/main_window.h"
#include "drawing/qt_text.h"
#include "dialogs/rename_form.h"
#include "dialogs/shopping_cart_form.h"
#include "foundation/localize.h"
#include "libraries/texture_library.h"
#include "libraries/texture_library_form.h"

TFormRename& TForm1::RenameForm()
{
    if (!m_renameForm) {
        m_renameForm = new TFormRename(this);
        m_renameForm->Localize();
    }
    return *m_renameForm;
}

bool TForm1::AskName(const QString& caption, QString& name)
{
    TFormRename& prompt = RenameForm();
    const QString kept = prompt.windowTitle();
    if (!caption.isEmpty())
        prompt.setWindowTitle(caption);
    prompt.EdText->setText(name);
    const int result = prompt.ShowModal();
    prompt.setWindowTitle(kept);
    if (result != kPlRenameOk)
        return false;
    name = prompt.EdText->text();
    return true;
}

TFormTextureLibrary& TForm1::TextureLibraryForm()
{
    if (m_textureLibraryForm)
        return *m_textureLibraryForm;
    m_textureLibraryForm = new TFormTextureLibrary(*m_core, this);
    m_textureLibraryForm->Localize();
    m_textureLibraryForm->askCountry = [this] {
        if (askCountry)
            askCountry();
        else
            Language1Click();
    };
    m_textureLibraryForm->showCartButton = [this](bool) { UpdateCartButton(); };
    m_textureLibraryForm->askName = [this](const CPlStringW& caption, CPlStringW& text) {
        QString name = QtText(text);
        if (!AskName(QtText(caption), name))
            return false;
        text = PlText(name);
        return true;
    };
    m_textureLibraryForm->chooseSaveFile = [this](const CPlStringW& folder, const CPlStringW& name,
                                                  const CPlStringW& filter) {
        const CPlLocalize& texts = *CPlLocalize::GetInstance();
        QFileDialog dialog(this, QtText(texts.GetMessageText(23, u"Save as image")), QtText(folder + name));
        dialog.setObjectName(QStringLiteral("SavePicDialog2"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
        // The filter "ext|*ext" offers the texture's own kind only.
        const int bar = filter.FindChar(u'|');
        dialog.setNameFilter(QtText(filter.Left(bar)) + QStringLiteral(" (") + QtText(filter.Mid(bar + 1))
                             + QStringLiteral(")"));
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return CPlStringW();
        return PlText(dialog.selectedFiles().front());
    };
    return *m_textureLibraryForm;
}

TFormShoppingCart& TForm1::ShoppingCartForm()
{
    if (!m_shoppingCartForm) {
        m_shoppingCartForm = new TFormShoppingCart(*m_core, this);
        m_shoppingCartForm->Localize();
    }
    return *m_shoppingCartForm;
}

void TForm1::ShoppingCart1Click()
{
    TFormShoppingCart& cart = ShoppingCartForm();
    cart.Fill();
    cart.ShowModal();
}

void TForm1::UpdateCartButton()
{
    if (QAction* cart = Action(EPlAction::ToolButtonCart))
        cart->setVisible(GetTextureLibrary()->HasReadOnlyPageWithSubPages());
}

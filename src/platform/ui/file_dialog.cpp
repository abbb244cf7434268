// File open and save dialogs over Qt's own (non-native) file dialog, so
// that extra controls from a template can sit beside the file list.
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QTreeView>

#include <algorithm>
#include <filesystem>

#include "platform/ui/common_dialogs.h"
#include "platform/ui/dialog_impl.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_ui.h"
#include "platform/ui/responder.h"

namespace plat {
namespace {

std::vector<std::string> Split(std::string_view s, char sep) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start <= s.size()) {
    const size_t end = s.find(sep, start);
    out.emplace_back(s.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return out;
}

std::string& StartFolder() {
  static std::string folder;
  return folder;
}

// Where file dialogs start when the caller names no folder: the working
// folder while it exists, else the home folder.
QString WorkingFolder() {
  const QString folder = QString::fromStdString(StartFolder());
  return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QDir::homePath();
}

// Qt's file dialog, asked for any file name, goes into a folder typed in File
// name on Enter but leaves the folder's text in the field (it clears it only
// when the file must exist), so the name typed next was glued to the folder
// ("/tmp/picsleaf.bmp"). Here the field is emptied once the dialog has gone
// into the folder it named.
//
// Several names typed in File name ("a.jpg" "b.png") are each taken, also
// those the chosen filter does not list: Qt would keep only the names its
// list shows and drop the rest without a word.
class FileNameDialog : public QFileDialog {
 public:
  using QFileDialog::QFileDialog;

  // The names typed between quotes, as full paths in typed order; empty
  // when File name holds no quoted names or the dialog takes one file.
  QStringList QuotedNames() const {
    QStringList names;
    auto* fileName = findChild<QLineEdit*>("fileNameEdit");
    if (fileMode() != ExistingFiles || !fileName || !fileName->text().contains(u'"')) return names;
    const QStringList tokens = fileName->text().split(u'"');
    for (qsizetype i = 1; i < tokens.size(); i += 2) {
      if (!tokens[i].isEmpty()) names << QDir::cleanPath(directory().absoluteFilePath(tokens[i]));
    }
    return names;
  }

  QStringList Chosen() const {
    const QStringList typed = QuotedNames();
    return typed.isEmpty() ? selectedFiles() : typed;
  }

  // Whether a typed name to save gets the default suffix unless it ends in
  // it, not only when it has none (FileDialog::m_bAddTypeExtension).
  bool addTypeSuffix = false;

  void accept() override {
    if (addTypeSuffix) AddTypeSuffix();
    for (const QString& name : QuotedNames())
      if (!QFileInfo(name).isFile()) {
        plat::MessageBox(name.toStdString() + "\nFile not found.\nCheck the file name and try again.",
                         windowTitle().toStdString(), MB_OK | MB_ICONEXCLAMATION);
        return;
      }
    auto* fileName = findChild<QLineEdit*>("fileNameEdit");
    const QString typed = fileName ? fileName->text().trimmed() : QString();
    const QString named = QDir::cleanPath(directory().absoluteFilePath(typed));
    QFileDialog::accept();
    if (fileName && !typed.isEmpty() && result() != QDialog::Accepted && isVisible() &&
        QDir::cleanPath(directory().absolutePath()) == named)
      fileName->clear();
  }

 private:
  // Before Qt's own accept, so that it asks about replacing the file that is written.
  void AddTypeSuffix() {
    auto* fileName = findChild<QLineEdit*>("fileNameEdit");
    if (acceptMode() != AcceptSave || !fileName || defaultSuffix().isEmpty()) return;
    const QString typed = fileName->text().trimmed();
    if (typed.isEmpty() || QFileInfo(directory().absoluteFilePath(typed)).isDir()) return;  // a folder to go into
    fileName->setText(QString::fromStdString(WithTypeExtension(typed.toStdString(), defaultSuffix().toStdString())));
  }
};

// Qt gives the Size, Type and Date Modified columns fixed widths that cut
// their entries off ("606...tes"); once a folder is listed each of them
// grows to what it shows.
void FitDetailColumns(QFileDialog& dialog) {
  auto* tree = dialog.findChild<QTreeView*>("treeView");
  auto* model = dialog.findChild<QFileSystemModel*>();
  if (!tree || !model) return;
  QObject::connect(model, &QFileSystemModel::directoryLoaded, tree, [tree] {
    QHeaderView* header = tree->header();
    const QAbstractItemView* view = tree;
    for (int column = 1; column < header->count(); ++column)
      header->resizeSection(column, std::max(header->sectionSize(column), view->sizeHintForColumn(column)));
  });
}

}  // namespace

void SetFileDialogStartFolder(std::string folder) { StartFolder() = std::move(folder); }

std::vector<std::string> QtNameFilters(std::string_view windowsFilter) {
  std::vector<std::string> parts = Split(windowsFilter, '|');
  std::vector<std::string> out;
  for (size_t i = 0; i + 1 < parts.size(); i += 2) {
    std::string description = parts[i];
    if (description.empty()) break;   // the "||" at the end
    // Qt takes the patterns from the last parentheses, so the description's
    // own "(*.htm;*.html)" gives way to the real pattern list.
    if (const size_t open = description.rfind('('); open != std::string::npos && description.back() == ')') {
      description.erase(open);
      while (!description.empty() && description.back() == ' ') description.pop_back();
    }
    std::string patterns;
    for (const std::string& p : Split(parts[i + 1], ';')) {
      if (p.empty()) continue;
      if (!patterns.empty()) patterns += ' ';
      patterns += (p == "*.*") ? "*" : p;
    }
    out.push_back(description + " (" + patterns + ")");
  }
  return out;
}

std::string WithDefaultExtension(const std::string& path, std::string_view defaultExt) {
  if (defaultExt.empty() || path.empty()) return path;
  const std::string name = std::filesystem::path(path).filename().string();
  if (name.find('.') != std::string::npos) return path;
  return path + "." + std::string(defaultExt);
}

std::string WithTypeExtension(const std::string& path, std::string_view ext) {
  if (ext.empty() || path.empty()) return path;
  const QString name = QString::fromStdString(path), suffix = "." + QString::fromUtf8(ext.data(), static_cast<qsizetype>(ext.size()));
  return name.endsWith(suffix, Qt::CaseInsensitive) ? path : path + "." + std::string(ext);
}

std::string FilterExtension(std::string_view windowsFilter, int index) {
  const std::vector<std::string> parts = Split(windowsFilter, '|');
  const size_t at = 2 * static_cast<size_t>(std::max(index, 1) - 1) + 1;
  if (at >= parts.size()) return {};
  const std::vector<std::string> patterns = Split(parts[at], ';');
  if (patterns.empty()) return {};
  const std::string& first = patterns.front();
  if (first.size() < 3 || first.compare(0, 2, "*.") != 0) return {};
  const std::string ext = first.substr(2);
  return ext.find_first_of("*?.") == std::string::npos ? ext : std::string();
}

std::string FileDialog::ExtensionForChoice() const {
  return !m_defaultExt.empty() ? m_defaultExt : FilterExtension(m_filter, m_filterIndex);
}

FileDialog::FileDialog(bool openDialog, std::string defaultExt, std::string fileName, unsigned flags,
                       std::string filter)
    : Dialog(0),
      m_filter(std::move(filter)),
      m_defaultExt(std::move(defaultExt)),
      m_fileName(std::move(fileName)),
      m_flags(flags),
      open_(openDialog) {}

FileDialog::~FileDialog() = default;

void FileDialog::SetTemplate(int templateId) {
  extraTemplate_ = templateId;
  SetTemplateId(templateId);
}

std::string FileDialog::GetPathName() const {
  const std::vector<std::string> paths = GetPathNames();
  return paths.empty() ? std::string() : paths.front();
}

// While the Qt dialog runs, what is selected or typed there counts. With
// nothing typed Qt names the folder shown, which is no file to take.
std::vector<std::string> FileDialog::GetPathNames() const {
  auto* running = dynamic_cast<FileNameDialog*>(impl()->window.data());
  if (!running) return selection_;
  std::vector<std::string> paths;
  for (const QString& f : running->Chosen())
    if (!QFileInfo(f).isDir()) paths.push_back(f.toStdString());
  return paths;
}

std::string FileDialog::GetFileName() const {
  return std::filesystem::path(GetPathName()).filename().string();
}

std::string FileDialog::GetFileExt() const {
  const std::string name = GetFileName();
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

void FileDialog::SetOkButtonText(std::string_view text) {
  okText_ = std::string(text);
  if (auto* running = qobject_cast<QFileDialog*>(impl()->window.data()))
    running->setLabelText(QFileDialog::Accept, QString::fromStdString(okText_));
}

void FileDialog::SetCurrentSelection(std::vector<std::string> paths) {
  selection_ = std::move(paths);
  HandlerScope scope(impl());
  OnFileNameChange();
}

int FileDialog::DoModal() {
  Impl* d = impl();
  d->Teardown();
  const std::string caption = !m_title.empty() ? m_title : open_ ? "Open" : "Save As";
  std::optional<DialogTemplate> extra;
  if (extraTemplate_) {
    extra = FindDialogTemplate(extraTemplate_);
    if (!extra) return -1;
    d->tmpl = *extra;
  }
  d->tmpl.caption = caption;
  selection_.clear();

  if (Responder* r = Responder::Current()) {
    Asked asked;
    asked.kind = open_ ? AskKind::FileOpen : AskKind::FileSave;
    asked.caption = caption;
    asked.text = m_fileName;
    asked.templateId = extraTemplate_;
    const Responder::Entry* e = r->Next(asked);
    if (!e || e->cancel || e->paths.empty()) return IDCANCEL;
    QWidget panel;
    if (extra) {
      d->Build(&panel);
      HandlerScope scope(d);
      if (OnInitDialog()) d->FocusFirstTabStop();
    }
    std::vector<std::string> paths = e->paths;
    if (!open_) paths[0] = WithDefaultExtension(paths[0], m_defaultExt);
    SetCurrentSelection(paths);
    if (e->fileAction) e->fileAction(*this);
    // The type chosen last decides the extension a bare name gets.
    if (!open_ && !selection_.empty())
      selection_[0] = m_bAddTypeExtension ? WithTypeExtension(selection_[0], ExtensionForChoice())
                                          : WithDefaultExtension(selection_[0], ExtensionForChoice());
    d->Teardown();
    return IDOK;
  }

  if (Responder::RefuseUnanswered({open_ ? AskKind::FileOpen : AskKind::FileSave, caption, m_fileName, 0,
                                   extraTemplate_}))
    return IDCANCEL;
  FileNameDialog qfd(DialogOwner(), QString::fromStdString(caption));
  qfd.addTypeSuffix = m_bAddTypeExtension;
  qfd.setOption(QFileDialog::DontUseNativeDialog);
  qfd.setAcceptMode(open_ ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  if (open_) {
    // Without "file must exist" a typed name of a new file is accepted, as on Windows.
    qfd.setFileMode((m_flags & OFN_ALLOWMULTISELECT) ? QFileDialog::ExistingFiles
                    : (m_flags & OFN_FILEMUSTEXIST)  ? QFileDialog::ExistingFile
                                                     : QFileDialog::AnyFile);
  } else {
    qfd.setFileMode(QFileDialog::AnyFile);
    if (!(m_flags & OFN_OVERWRITEPROMPT)) qfd.setOption(QFileDialog::DontConfirmOverwrite);
  }
  FitDetailColumns(qfd);
  // File extensions compare without regard to case.
  qfd.setFilter(qfd.filter() & ~QDir::CaseSensitive);
  QStringList filters;
  for (const std::string& f : QtNameFilters(m_filter)) filters << QString::fromStdString(f);
  if (!filters.isEmpty()) {
    qfd.setNameFilters(filters);
    if (m_filterIndex >= 1 && m_filterIndex <= filters.size()) qfd.selectNameFilter(filters[m_filterIndex - 1]);
  }
  const QFileInfo initial(QString::fromStdString(m_fileName));
  QString folder = QString::fromStdString(m_initialDir);
  if (folder.isEmpty() && initial.isAbsolute()) folder = initial.absolutePath();
  if (folder.isEmpty()) folder = WorkingFolder();
  qfd.setDirectory(folder);
  if (!m_fileName.empty()) qfd.selectFile(initial.fileName());
  // A name typed without an extension gets the chosen type's, before the
  // dialog asks whether to replace an existing file.
  if (!open_) {
    qfd.setDefaultSuffix(QString::fromStdString(ExtensionForChoice()));
    QObject::connect(&qfd, &QFileDialog::filterSelected, &qfd, [this, &qfd, filters](const QString& filter) {
      m_filterIndex = std::max(1, static_cast<int>(filters.indexOf(filter)) + 1);
      qfd.setDefaultSuffix(QString::fromStdString(ExtensionForChoice()));
    });
  }

  if (!okText_.empty()) qfd.setLabelText(QFileDialog::Accept, QString::fromStdString(okText_));
  d->window = &qfd;
  if (extra) {
    auto* panel = new QWidget(&qfd);
    panel->setObjectName("extraControls");
    d->Build(panel);
    const Size size = MapDialogUnits({extra->cx, extra->cy});
    panel->setFixedSize(size.cx, size.cy);
    if (auto* grid = qobject_cast<QGridLayout*>(qfd.layout())) {
      grid->addWidget(panel, 0, grid->columnCount(), grid->rowCount(), 1, Qt::AlignTop);
      // Qt sized the dialog for its own controls already; the panel comes on
      // top of that width, or Look in, the file list and Files of type are
      // squeezed and cut off.
      qfd.resize(qfd.width() + size.cx + std::max(0, grid->horizontalSpacing()),
                 std::max(qfd.height(), qfd.minimumSizeHint().height()));
    }
  } else {
    d->guard = new QObject;
  }
  QObject::connect(&qfd, &QFileDialog::currentChanged, d->guard, [this](const QString& path) {
    SetCurrentSelection({path.toStdString()});
  });
  {
    HandlerScope scope(d);
    if (OnInitDialog() && extra) d->FocusFirstTabStop();
  }
  const bool accepted = ExecModal(qfd) == QDialog::Accepted;
  if (accepted) {
    std::vector<std::string> chosen;
    for (const QString& f : qfd.Chosen()) chosen.push_back(f.toStdString());
    selection_ = std::move(chosen);
    m_filterIndex = std::max(1, static_cast<int>(filters.indexOf(qfd.selectedNameFilter())) + 1);
  }
  {
    HandlerScope scope(d);
    OnDestroy();
  }
  d->Teardown();
  return accepted ? IDOK : IDCANCEL;
}

}  // namespace plat

/*
 * Defines the shared values with the state they have before settings or arguments are read.
 */
#include "ProgramGlobals.h"

const QString productName = QStringLiteral("Orvella");

QString pdf_user_pw;
QString pdf_owner_pw;

QString pdf_title;
QString pdf_author;
QString pdf_subject;
QString pdf_keywords;
QString pdf_creator;
QString pdf_producer;

// Protection starts off and the eight permissions start as denied.
bool pdf_protect = false;
bool pdf_protect_print = false;
bool pdf_protect_edit = false;
bool pdf_protect_copy = false;
bool pdf_protect_editnotes = false;
bool pdf_protect_fillandsign = false;
bool pdf_protect_accessible = false;
bool pdf_protect_assemble = false;
bool pdf_protect_highprint = false;

// These four keep their initial values unless ProgramStart::takeArguments gets exactly three
// arguments.
bool printerMode = false;
QString printerImagePrefix;
QString printerJobFile;
int printerPageCount = 0;

// The settings' defaults (true, false, true) replace these when the window is built.
bool open_pdf_after_saving = false;
bool selected_item_hover_mouse = false;
bool antialiasing_text_images = false;

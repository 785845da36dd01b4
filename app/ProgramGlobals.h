#pragma once
// The program-wide values several parts of the window share under these names: the
// product name, the document information and protection that the next save writes, the
// preference flags, and the printer-mode arguments main takes. All live for the whole run
// and are touched by the GUI thread only.
//
// The document-information and protection values are filled from the settings at start,
// overwritten by an open and by the properties dialog, and read by the save; the two
// passwords arrive late, when MainWindow::settlePasswords has collected them from the
// password store.

#include <QString>

extern const QString productName;

extern QString pdf_user_pw;
extern QString pdf_owner_pw;

extern QString pdf_title;
extern QString pdf_author;
extern QString pdf_subject;
extern QString pdf_keywords;
extern QString pdf_creator;
extern QString pdf_producer;

// Protection on, and the eight permissions (true: allowed), in the writer's order.
extern bool pdf_protect;
extern bool pdf_protect_print;
extern bool pdf_protect_edit;
extern bool pdf_protect_copy;
extern bool pdf_protect_editnotes;
extern bool pdf_protect_fillandsign;
extern bool pdf_protect_accessible;
extern bool pdf_protect_assemble;
extern bool pdf_protect_highprint;

// Started with exactly three arguments: bitmap prefix, page count, job file.
extern bool printerMode;
extern QString printerImagePrefix;
extern QString printerJobFile;
// The count argument minus 1.
extern int printerPageCount;

extern bool open_pdf_after_saving;
extern bool selected_item_hover_mouse;
extern bool antialiasing_text_images;

#pragma once
// Fields written as HTML ('#html:true') made into plain text for a course, which shows text
// only.

#include <string>
#include <string_view>

// Appends the text of html to out (both UTF-8): <br> is a line break, and <div>, <p>, list
// items and other blocks start a line of their own; other tags are left out, as are comments,
// scripts and styles. Character references are decoded (numeric ones and the common named
// ones; &nbsp; is a plain space); one that is not understood stays as written. An image
// becomes "[image: FILE]" and a sound tag "[sound:FILE]" becomes "[sound: FILE]", so that a
// card made only of them keeps a text that names its file. Line breaks and spaces at the start
// and end are dropped. Anything else, cloze markup included, stays as written. readAhead: html
// is followed by platform::DecodeReadAhead bytes that may be read.
void AppendHtmlAsText(std::string_view html, std::string& out, bool readAhead = false);

// The text AppendHtmlAsText gives, found quickly where html is text between tags that add
// nothing to it (as in <b>word</b> or <div>two  words</div>): that part of html, or, where runs
// of spaces must be made one, its text in room followed by platform::DecodeReadAhead bytes that
// may be read. Else an empty view: the text is then made by AppendHtmlAsText. readAhead as
// there.
std::string_view SimpleHtmlText(std::string_view html, bool readAhead, std::string& room);

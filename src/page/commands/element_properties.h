#pragma once
// Element Properties and Parent Properties: the property routine of the
// element at the caret, walking outwards through the enclosing elements
// while their dialogs are left with Parent.

class CQuorinView;

// Runs the property routine of the innermost element at the caret (with
// `parent`, of the one enclosing it) and goes on outwards while a dialog is
// left with its Parent button.
void ShowElementProperties(CQuorinView& view, bool parent);

#pragma once

// Script fields of the managed GUIStyle and RectOffset: both own their native value through
// their field m_Ptr (made when missing); the fields are written, read, described and remapped
// in the native values' serialized order. Part of the GUI library's registration.
void RegisterGUIStyleScriptFields();

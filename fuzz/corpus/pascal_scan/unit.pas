Caption := 'Don''t save'; // user's choice
ShowMessage('File saved');
Title := 'Open' + #13#10 + 'file';
S := '';
Msg := 'not closed
{ 'in a comment' }
Add('Save'); Add('save');
